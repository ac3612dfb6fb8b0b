/*
 * Builds a Bullet sphere from the radius and the largest axis of the scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

void SphereCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

bool SphereCollider::buildShape(const Vec3& scale, detail::ShapeBuild& out) const {
    Vec3 s = glm::abs(scale);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; zero is raised to 0.001.
    float r = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-3f);
    out.shape = std::make_unique<btSphereShape>(r);
    return true;
}

}  // namespace kestrel::engine
