#pragma once
// Distance levels of detail: the renderers to draw depending on how tall the object appears on
// screen. The windowed renderer picks the level each frame; headless runs keep the data only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace kestrel::engine {

class Camera;

struct LOD {
    /// The level is used while the object's height on screen, as a fraction of the screen's
    /// height, is at least this (0..1). Levels go from most to least detailed, so thresholds fall.
    float screenRelativeTransitionHeight = 0.0f;
    std::vector<Ref<Renderer>> renderers;
};

/// The component's enabled flag switches level selection: a disabled group culls nothing and
/// leaves every renderer of every level as its own enabled flag says.
class LODGroup final : public Component {
public:
    ~LODGroup() override;
    std::vector<LOD> lods;

    /// The level for a relative screen height: the first whose threshold it reaches, or -1 when
    /// it is below all of them (the object is culled).
    int levelFor(float screenRelativeHeight) const;
    /// The level a camera sees: the group's box is every level's renderers together, and its
    /// largest edge over the view's height at the box's centre is the relative height.
    int levelFor(const Camera& camera) const;
    /// How tall a box of `size` (its largest edge) at `center` appears through a camera, as a
    /// fraction of the view's height.
    static float screenRelativeHeight(const Camera& camera, const Vec3& center, float size);

    /// Enabled groups in an active object, for the renderer's per-camera selection.
    static const std::vector<LODGroup*>& enabledGroups();

    void OnEnable() override;
    void OnDisable() override;

private:
    void unlist();
    std::size_t listed_ = kNotListed;
    static constexpr std::size_t kNotListed = ~std::size_t(0);
};

}  // namespace kestrel::engine
