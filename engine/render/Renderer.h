#pragma once
// Base of everything drawn in the world: the materials its surfaces use and the box its geometry
// fills. Drawing joins with the windowed renderer; the values are kept headless too, since the
// visibility test and the developer tools read them.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

namespace kestrel::engine {

/// An axis-aligned box.
struct Bounds {
    Vec3 center{0.0f};
    /// Full edge lengths (not half extents).
    Vec3 size{0.0f};

    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    bool contains(const Vec3& p) const;
};

class Renderer : public Component {
public:
    /// One per sub-surface, in sub-surface order; a null entry draws nothing for its surface.
    std::vector<MaterialPtr> materials;
    /// Box around the geometry in the object's own space.
    Bounds localBounds;

    /// The first material, or nullptr.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    /// The world-space box around localBounds under the object's current pose (scale included).
    Bounds worldBounds() const;
    /// Some enabled camera whose culling mask has this layer saw it at the end of the last frame.
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VisibilitySystem;
    friend class SceneRenderer;
    bool visible_ = false;
    // The windowed renderer's camera pass in which a level-of-detail group hid this renderer.
    std::uint64_t lodHiddenPass_ = 0;
};

}  // namespace kestrel::engine
