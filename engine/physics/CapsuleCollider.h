#pragma once
// A capsule collider: height is the full length including both caps, along a local axis (Y by
// default). The radius grows with the larger of the two other axes' scales.
#include "engine/physics/Collider.h"

namespace kestrel::engine {

class CapsuleCollider final : public Collider {
  public:
    enum class Axis { X, Y, Z };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis axis = Axis::Y)
        : radius_(radius), height_(height), axis_(axis) {}

    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Full length, caps included; a height below twice the radius gives a sphere.
    float height() const { return height_; }
    void setHeight(float height);
    Axis axis() const { return axis_; }
    void setAxis(Axis axis);

  private:
    bool buildShape(const Vec3& scale, detail::ShapeBuild& out) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis axis_ = Axis::Y;
};

}  // namespace kestrel::engine
