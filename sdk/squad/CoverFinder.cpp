/*
 * Walks the supplied points once and keeps the nearest one so far. The physics linecast runs only
 * for points that pass the cheaper distance tests.
 */
#include "sdk/squad/CoverFinder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

#include <limits>

namespace kestrel::sdk::squad {

std::optional<engine::Vec3> CoverFinder::findCover(const engine::Vec3& threat) const {
    if (!coverPoints) return std::nullopt;
    const engine::Vec3 here = transform().position();
    std::optional<engine::Vec3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::Vec3& point : coverPoints()) {
        const float distance = engine::math::distance(here, point);
        // A point exactly at searchRadius still counts; of two equally near points the earlier one
        // stays.
        if (distance > searchRadius || distance >= bestDistance) continue;
        const engine::Vec3 head = point + engine::Vec3(0.0f, eyeHeight, 0.0f);
        if (!engine::Physics::linecast(head, threat)) continue;  // in plain sight of it
        best = point;
        bestDistance = distance;
    }
    return best;
}

}  // namespace kestrel::sdk::squad
