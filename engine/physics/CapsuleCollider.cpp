/*
 * Turns a radius, a full height and an axis into a Bullet capsule; a setter calls shapeChanged()
 * only when its value differs, and buildShape reads the fields afresh.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

void CapsuleCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    // Kept as given, even if negative: buildShape takes the absolute value.
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setAxis(Axis axis) {
    if (axis_ == axis) return;
    axis_ = axis;
    shapeChanged();
}

bool CapsuleCollider::buildShape(const Vec3& scale, detail::ShapeBuild& out) const {
    Vec3 s = glm::abs(scale);
    float along = axis_ == Axis::X ? s.x : axis_ == Axis::Y ? s.y : s.z;
    float across = axis_ == Axis::X   ? std::max(s.y, s.z)
                   : axis_ == Axis::Y ? std::max(s.x, s.z)
                                      : std::max(s.x, s.y);
    // The floor keeps a zero radius or scale from giving an empty shape. Radius 0.5, height 2,
    // axis Y, scale (1, 2, 3): r = 1.5, cylinder = 4 - 3 = 1.
    float r = std::max(std::abs(radius_) * across, 1e-3f);
    // Bullet's height is the distance between the two cap centres.
    float cylinder = std::max(0.0f, std::abs(height_) * along - 2.0f * r);
    // Each Bullet capsule class has a fixed axis; the plain one is Y.
    switch (axis_) {
        case Axis::X: out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder); break;
        case Axis::Y: out.shape = std::make_unique<btCapsuleShape>(r, cylinder); break;
        case Axis::Z: out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder); break;
    }
    return true;
}

}  // namespace kestrel::engine
