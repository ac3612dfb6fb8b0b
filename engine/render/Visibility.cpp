#include "engine/render/Visibility.h"

#include "engine/core/Core.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrel::engine {

void VisibilitySystem::add(Renderer& r) {
    if (std::find(renderers_.begin(), renderers_.end(), &r) == renderers_.end()) renderers_.push_back(&r);
}
void VisibilitySystem::remove(Renderer& r) {
    r.visible_ = false;
    std::erase(renderers_, &r);
}
void VisibilitySystem::add(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}
void VisibilitySystem::remove(Camera& c) { std::erase(cameras_, &c); }

VisibilitySystem::Frustum::Frustum(const Camera& camera, float aspect) : cullingMask(camera.cullingMask) {
    // Planes in the camera's space (+Z ahead), normals pointing inwards: n . q + d >= 0 inside.
    const float nearZ = camera.nearClipPlane, farZ = camera.farClipPlane;
    planes[0] = {Vec3(0, 0, 1), -nearZ};
    planes[1] = {Vec3(0, 0, -1), farZ};
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        planes[2] = {Vec3(1, 0, 0), w};
        planes[3] = {Vec3(-1, 0, 0), w};
        planes[4] = {Vec3(0, 1, 0), h};
        planes[5] = {Vec3(0, -1, 0), h};
    } else {
        const float ty = std::tan(math::kDeg2Rad * camera.fieldOfView * 0.5f), tx = ty * aspect;
        // Normalised, so that the distance of a point to each plane is n . q + d.
        const float sx = 1.0f / std::sqrt(1.0f + tx * tx), sy = 1.0f / std::sqrt(1.0f + ty * ty);
        planes[2] = {Vec3(1, 0, tx) * sx, 0.0f};
        planes[3] = {Vec3(-1, 0, tx) * sx, 0.0f};
        planes[4] = {Vec3(0, 1, ty) * sy, 0.0f};
        planes[5] = {Vec3(0, -1, ty) * sy, 0.0f};
    }
    toCamera = camera.transform().worldToLocalMatrix();
    // World lengths as camera-space lengths (1 unless the camera object is scaled).
    scale =
        std::max({math::length(Vec3(toCamera[0])), math::length(Vec3(toCamera[1])), math::length(Vec3(toCamera[2]))});
}

bool VisibilitySystem::Frustum::contains(const Bounds& box) const {
    // The box's bounding sphere settles most boxes: wholly outside one plane means every corner is
    // (hidden), wholly inside all of them means every corner is (seen). Only boxes across a plane
    // take the corner test, so the answer is the corner test's in every case.
    const Vec3 centre(toCamera * Vec4(box.center, 1.0f));
    const float radius = 0.5f * math::length(box.size) * scale;
    bool inside = true;
    for (const Plane& plane : planes) {
        const float d = math::dot(plane.n, centre) + plane.d;
        if (d < -radius) return false;
        if (d < radius) inside = false;
    }
    if (inside) return true;
    std::array<Vec3, 8> corners;
    const Vec3 lo = box.min(), hi = box.max();
    for (int i = 0; i < 8; ++i) {
        const Vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        corners[std::size_t(i)] = Vec3(toCamera * Vec4(p, 1.0f));
    }
    // Outside when every corner lies outside one plane (conservative: may keep a box just off screen).
    for (const Plane& plane : planes) {
        bool allOut = true;
        for (const Vec3& q : corners) {
            if (math::dot(plane.n, q) + plane.d >= 0.0f) {
                allOut = false;
                break;
            }
        }
        if (allOut) return false;
    }
    return true;
}

bool VisibilitySystem::inFrustum(const Camera& camera, const Bounds& box, float aspect) {
    return Frustum(camera, aspect).contains(box);
}

VisibilitySystem& VisibilitySystem::current() { return subsystem<VisibilitySystem>(); }

void VisibilitySystem::update(float aspect) {
    frusta_.clear();
    for (const Camera* c : cameras_) {
        if (c->isActiveAndEnabled()) frusta_.emplace_back(*c, aspect);
    }
    // Renderers, their objects and transforms lie all over the heap, and this pass is bound by
    // fetching them: the ones a few places ahead are asked for while this one is tested.
    const std::size_t count = renderers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 8 < count) {
            const char* renderer = reinterpret_cast<const char*>(renderers_[i + 8]);
            __builtin_prefetch(renderer);
            __builtin_prefetch(renderer + 64);
        }
        if (i + 4 < count) {
            const char* object = reinterpret_cast<const char*>(&renderers_[i + 4]->gameObject());
            for (std::size_t at = 0; at < sizeof(GameObject); at += 64) __builtin_prefetch(object + at);
        }
        Renderer* r = renderers_[i];
        bool seen = false;
        if (!frusta_.empty() && r->isActiveAndEnabled()) {
            const std::uint32_t bit = 1u << std::uint32_t(r->gameObject().layer());
            bool tested = false;
            Bounds box;
            for (const Frustum& f : frusta_) {
                if (!(f.cullingMask & bit)) continue;
                if (!tested) {
                    box = r->worldBounds();
                    tested = true;
                }
                if (f.contains(box)) {
                    seen = true;
                    break;
                }
            }
        }
        r->visible_ = seen;
    }
}

}  // namespace kestrel::engine
