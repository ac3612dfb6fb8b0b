#pragma once
// A box collider: full edge lengths along the object's local axes, around the collider's centre.
#include "engine/physics/Collider.h"

namespace kestrel::engine {

class BoxCollider final : public Collider {
  public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size) : size_(size) {}

    /// Edge lengths (local, before the transform's scale).
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

  private:
    bool buildShape(const Vec3& scale, detail::ShapeBuild& out) const override;
    Vec3 size_{1.0f};
};

}  // namespace kestrel::engine
