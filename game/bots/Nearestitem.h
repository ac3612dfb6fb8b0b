#pragma once
// The near-item behaviour's memory on a squad agent: the pickup it walks to, where that lies, and
// the places it has been. The choice is the ground bots' (nearest first, visited ones passed
// over) over the match controller's pickups, with a longer memory.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <optional>
#include <vector>

namespace kestrel {

class Nearestitem : public engine::Component {
public:
    /// The visited list is emptied once it holds more than this.
    static constexpr std::size_t kVisitedLimit = 25;

    engine::Ref<engine::GameObject> Item;
    engine::Vec3 lastCoverPos{0.0f};
    std::vector<engine::Vec3> Visitedpositions;

    /// The pickup to walk to from `currentpos`; the one chosen before when there is no other,
    /// none when there has never been one.
    engine::GameObject* GetNearestitem(const engine::Vec3& currentpos);
};

}  // namespace kestrel
