#pragma once
// The collect companion of a ground bot with no enemy: it walks the bot's navigation agent from
// item to item (nearest first, skipping the last ten visited), to the player, or to a random
// combatant. Bots only walk to where items lie; they pick nothing up.
#include "engine/core/GameObject.h"

#include <vector>

namespace kestrel::engine {
class NavMeshAgent;
}

namespace kestrel {

class AIplayercollectscript : public engine::Component {
public:
    static constexpr std::size_t kVisitedLimit = 10;

    engine::Ref<engine::NavMeshAgent> _Agent;
    engine::Ref<engine::GameObject> Item;
    engine::Vec3 lastCoverPos{0.0f};
    std::vector<engine::Vec3> Visitedpositions;
    bool haveCurrentWanderPoint = false;

    void Awake() override;

    void AICycle();
    void SetPlayerTargetAIcycle();
    void SetAIplayerTargetAIcycle();
    /// The next item to walk to from `from`; false when there is none and none was chosen before.
    bool GetNearestitem(const engine::Vec3& from, engine::Vec3& destination);

private:
    bool arrived() const;
    void setDestination(const engine::Vec3& p);
};

}  // namespace kestrel
