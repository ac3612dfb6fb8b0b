#include "engine/render/Visibility.h"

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

bool VisibilitySystem::inFrustum(const Camera& camera, const Bounds& box, float aspect) {
    // Planes in the camera's space (+Z ahead), normals pointing inwards: n . q + d >= 0 inside.
    struct Plane {
        Vec3 n;
        float d;
    };
    std::array<Plane, 6> planes;
    float nearZ = camera.nearClipPlane, farZ = camera.farClipPlane;
    planes[0] = {Vec3(0, 0, 1), -nearZ};
    planes[1] = {Vec3(0, 0, -1), farZ};
    if (camera.orthographic) {
        float h = camera.orthographicSize, w = h * aspect;
        planes[2] = {Vec3(1, 0, 0), w};
        planes[3] = {Vec3(-1, 0, 0), w};
        planes[4] = {Vec3(0, 1, 0), h};
        planes[5] = {Vec3(0, -1, 0), h};
    } else {
        float ty = std::tan(math::kDeg2Rad * camera.fieldOfView * 0.5f), tx = ty * aspect;
        planes[2] = {Vec3(1, 0, tx), 0.0f};
        planes[3] = {Vec3(-1, 0, tx), 0.0f};
        planes[4] = {Vec3(0, 1, ty), 0.0f};
        planes[5] = {Vec3(0, -1, ty), 0.0f};
    }
    Mat4 toCamera = camera.transform().worldToLocalMatrix();
    std::array<Vec3, 8> corners;
    Vec3 lo = box.min(), hi = box.max();
    for (int i = 0; i < 8; ++i) {
        Vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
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

void VisibilitySystem::update(float aspect) {
    for (Renderer* r : renderers_) {
        bool seen = false;
        if (r->isActiveAndEnabled()) {
            std::uint32_t bit = 1u << std::uint32_t(r->gameObject().layer());
            Bounds box = r->worldBounds();
            for (const Camera* c : cameras_) {
                if (!c->isActiveAndEnabled() || !(c->cullingMask & bit)) continue;
                if (inFrustum(*c, box, aspect)) {
                    seen = true;
                    break;
                }
            }
        }
        r->visible_ = seen;
    }
}

}  // namespace kestrel::engine
