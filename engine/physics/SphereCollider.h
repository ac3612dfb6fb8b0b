#pragma once
// A sphere collider. Under a non-uniform scale the radius grows with the largest axis.
#include "engine/physics/Collider.h"

namespace kestrel::engine {

class SphereCollider final : public Collider {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}

    float radius() const { return radius_; }
    void setRadius(float radius);

  private:
    bool buildShape(const Vec3& scale, detail::ShapeBuild& out) const override;
    float radius_ = 0.5f;
};

}  // namespace kestrel::engine
