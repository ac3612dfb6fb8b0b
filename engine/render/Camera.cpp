/*
 * Picks the main camera by a fresh search on each call, turns screen points into world rays, and
 * registers cameras for visibility while they are enabled.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Visibility.h"

#include <cmath>

namespace kestrel::engine {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : GameObject::findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled() || !c->gameObject().compareTag("MainCamera")) continue;
        // The strict comparison keeps the first camera found when depths tie.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

Ray Camera::screenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const {
    const Transform& t = transform();
    Ray ray{t.position(), t.forward()};
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return ray;
    // -1..1 across the view, +Y up.
    const float nx = 2.0f * screenPoint.x / screenSize.x - 1.0f;
    const float ny = 2.0f * screenPoint.y / screenSize.y - 1.0f;
    const float aspect = screenSize.x / screenSize.y;
    if (orthographic) {
        // At size 5 on a 1280x720 screen, the right edge (nx = 1) shifts the origin about 8.89
        // units sideways.
        ray.origin += t.rotation() * Vec3(nx * orthographicSize * aspect, ny * orthographicSize, 0.0f);
        return ray;
    }
    // Half the view's height one unit ahead: 60 degrees gives about 0.577, hence the z of 1 below.
    const float ty = std::tan(math::kDeg2Rad * fieldOfView * 0.5f);
    ray.direction = math::normalized(t.rotation() * Vec3(nx * ty * aspect, ny * ty, 1.0f));
    return ray;
}

void Camera::OnEnable() { VisibilitySystem::current().add(*this); }
void Camera::OnDisable() { VisibilitySystem::current().remove(*this); }

}  // namespace kestrel::engine
