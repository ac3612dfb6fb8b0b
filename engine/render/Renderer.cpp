#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace kestrel::engine {

bool Bounds::contains(const Vec3& p) const {
    Vec3 lo = min();
    Vec3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Renderer::worldBounds() const {
    const Transform& t = transform();
    Vec3 lo = localBounds.min();
    Vec3 hi = localBounds.max();
    Vec3 wlo(0.0f);
    Vec3 whi(0.0f);
    // The eight corners bound a rotated box tightly enough for culling and stay exact without rotation.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vec3 w = t.transformPoint(corner);
        wlo = i == 0 ? w : glm::min(wlo, w);
        whi = i == 0 ? w : glm::max(whi, w);
    }
    return {(wlo + whi) * 0.5f, whi - wlo};
}

void Renderer::OnEnable() { Engine::current().visibility().add(*this); }
void Renderer::OnDisable() { Engine::current().visibility().remove(*this); }

}  // namespace kestrel::engine
