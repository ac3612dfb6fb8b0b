#pragma once
// A triangle mesh collider for static geometry (buildings, rocks). Triangles face the side from
// which (v1 - v0) x (v2 - v0) points; queries do not hit their back faces. Under a Rigidbody it
// follows the body but never adds to its dynamics (Bullet's dynamic concave shapes are not used).
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace kestrel::engine {

class MeshCollider final : public Collider {
  public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

    /// Local vertices and three indices per triangle. An index out of range leaves the collider
    /// without a shape (and logs it).
    void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

  private:
    bool buildShape(const Vec3& scale, detail::ShapeBuild& out) const override;
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace kestrel::engine
