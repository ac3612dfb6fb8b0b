#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/render/Visibility.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace kestrel::engine {

bool Bounds::contains(const Vec3& p) const {
    Vec3 lo = min();
    Vec3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Renderer::worldBounds() const {
    // The box's centre moves with the transform; its half extents along world axes are the
    // absolute matrix times the local half extents (the tight box around the eight corners).
    const Mat4& m = transform().localToWorldMatrix();
    const Vec3 centre(m * Vec4(localBounds.center, 1.0f));
    const Vec3 half = localBounds.size * 0.5f;
    Vec3 extent(0.0f);
    for (int row = 0; row < 3; ++row) {
        extent[row] = std::fabs(m[0][row]) * half.x + std::fabs(m[1][row]) * half.y + std::fabs(m[2][row]) * half.z;
    }
    return {centre, extent * 2.0f};
}

void Renderer::OnEnable() { VisibilitySystem::current().add(*this); }
void Renderer::OnDisable() { VisibilitySystem::current().remove(*this); }

}  // namespace kestrel::engine
