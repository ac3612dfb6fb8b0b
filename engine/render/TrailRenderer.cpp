/*
 * Records the recent positions of a moving object as timed points and keeps a shared list of the
 * enabled trails. Each LateUpdate advances the trail's own clock, drops expired points from the
 * front, then may append one at the back. That order keeps points_ sorted by age, which the expiry
 * search relies on.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace kestrel::engine {

namespace {
std::vector<TrailRenderer*>& registry() {
    static std::vector<TrailRenderer*> all;
    return all;
}
}  // namespace

TrailRenderer::~TrailRenderer() { unlist(); }

void TrailRenderer::OnEnable() {
    clear();
    if (listed_ != kNotListed) return;
    listed_ = registry().size();
    registry().push_back(this);
}

void TrailRenderer::OnDisable() { unlist(); }

void TrailRenderer::unlist() {
    if (listed_ == kNotListed) return;
    // Swap with the last entry: removing A from [A, B, C] gives [C, B], and C's index becomes 0.
    // When this trail is itself last, the swap changes nothing, so listed_ must be reset
    // afterwards.
    std::vector<TrailRenderer*>& all = registry();
    all[listed_] = all.back();
    all[listed_]->listed_ = listed_;
    all.pop_back();
    listed_ = kNotListed;
}

const std::vector<TrailRenderer*>& TrailRenderer::enabledTrails() { return registry(); }

void TrailRenderer::clear() {
    points_.clear();
    haveLast_ = false;
}

float TrailRenderer::ageOf(const Point& p) const { return float(double(clockUs_ - p.bornUs) * 1e-6); }

float TrailRenderer::widthAt(float age) const {
    return math::lerp(startWidth, endWidth, time > 0.0f ? age / time : 1.0f);
}

Vec4 TrailRenderer::colorAt(float age) const {
    return glm::mix(startColor, endColor, math::clamp01(time > 0.0f ? age / time : 1.0f));
}

void TrailRenderer::LateUpdate() {
    clockUs_ += Time::deltaUs();
    // Oldest first, so the expired ones are a run at the front.
    const auto lifeUs = std::int64_t(double(time) * 1e6);
    // A point goes once its age reaches the lifetime: with time 5, at exactly 5,000,000
    // microseconds.
    const auto expired =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return clockUs_ - p.bornUs < lifeUs; });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    const Vec3 here = transform().position();
    // Measured from the last point kept, even once it has expired: an object standing still
    // leaves nothing.
    if (!haveLast_ || math::distance(lastKept_, here) >= minVertexDistance) {
        points_.push_back({here, clockUs_});
        lastKept_ = here;
        haveLast_ = true;
    }
}

}  // namespace kestrel::engine
