/*
 * Chooses which level of detail a camera should draw, and keeps the process-wide list of enabled
 * groups. A camera query merges the boxes of every level's renderers, turns the largest edge into
 * a fraction of the view's height, and takes the first level whose threshold that fraction
 * reaches. Enabling appends the group to the list, while disabling or destroying it takes it out
 * through the index it stores.
 */
#include "engine/render/LODGroup.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

namespace {
std::vector<LODGroup*>& registry() {
    static std::vector<LODGroup*> all;
    return all;
}
}  // namespace

LODGroup::~LODGroup() { unlist(); }

int LODGroup::levelFor(float screenRelativeHeight) const {
    for (std::size_t i = 0; i < lods.size(); ++i) {
        if (screenRelativeHeight >= lods[i].screenRelativeTransitionHeight) return int(i);
    }
    return -1;
}

int LODGroup::levelFor(const Camera& camera) const {
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const LOD& lod : lods) {
        for (const Ref<Renderer>& ref : lod.renderers) {
            const Renderer* r = ref.get();
            if (!r) continue;
            const Bounds b = r->worldBounds();
            lo = glm::min(lo, b.min());
            hi = glm::max(hi, b.max());
        }
    }
    // The box is still inverted when no reference resolved to a renderer, so a group that has
    // levels reports its most detailed one.
    if (lo.x > hi.x) return lods.empty() ? -1 : 0;
    const Vec3 size = hi - lo;
    return levelFor(screenRelativeHeight(camera, 0.5f * (lo + hi), std::max({size.x, size.y, size.z})));
}

float LODGroup::screenRelativeHeight(const Camera& camera, const Vec3& center, float size) {
    if (camera.orthographic) return size / std::max(2.0f * camera.orthographicSize, 1e-6f);
    const float distance = glm::length(center - camera.transform().position());
    const float halfFov = 0.5f * math::kDeg2Rad * camera.fieldOfView;
    // With a 60 degree field of view, size 2 at distance 10 gives 2 / (20 * 0.577), about 0.17.
    return size / std::max(2.0f * distance * std::tan(halfFov), 1e-6f);
}

const std::vector<LODGroup*>& LODGroup::enabledGroups() { return registry(); }

void LODGroup::OnEnable() {
    if (listed_ != kNotListed) return;
    listed_ = registry().size();
    registry().push_back(this);
}

void LODGroup::OnDisable() { unlist(); }

void LODGroup::unlist() {
    if (listed_ == kNotListed) return;
    std::vector<LODGroup*>& all = registry();
    // The last entry fills the gap and learns its new index, so removal takes constant time but
    // does not keep the order.
    all[listed_] = all.back();
    all[listed_]->listed_ = listed_;
    all.pop_back();
    listed_ = kNotListed;
}

}  // namespace kestrel::engine
