#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace kestrel::engine {

void BoxCollider::setSize(const Vec3& size) {
    if (size_ == size) return;
    size_ = size;
    shapeChanged();
}

bool BoxCollider::buildShape(const Vec3& scale, detail::ShapeBuild& out) const {
    // Degenerate sizes still give Bullet a box it can handle.
    Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(detail::toBt(half));
    // Bullet's margin sits inside the box; keep it small against thin boxes.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    out.shape = std::move(box);
    return true;
}

}  // namespace kestrel::engine
