#pragma once
// Squad-AI stand-in (see Squad.h): an agent's sides and senses. Every active, enabled tracker is
// registered under a team number; agents of the enemy teams are what the agent may target.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

#include <vector>

namespace kestrel::sdk::squad {

class TargetTracker final : public engine::Component {
  public:
    static constexpr int kUnregistered = -1;

    int teamNumber = 0;
    std::vector<int> alliedTeams;
    /// In order of preference.
    std::vector<int> enemyTeams;
    /// Where others aim at this agent.
    engine::Ref<engine::Transform> targetPoint;
    /// What others' line-of-sight checks look for.
    engine::Ref<engine::Transform> lineOfSightTarget;
    /// Where this agent looks from.
    engine::Ref<engine::Transform> eye;
    /// Full opening angle of sight, degrees; 360 sees all round.
    float fieldOfView = 120.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Registers again under the current teamNumber (after a team change). A tracker that is not
    /// active and enabled registers when it next becomes so.
    void registerTeam();
    /// The team it is registered under, or kUnregistered.
    int registeredTeam() const { return registeredTeam_; }
    bool isEnemyTeam(int team) const;
    /// Registered trackers of enemy teams, in the order of enemyTeams, then of registration.
    std::vector<TargetTracker*> enemies() const;
    /// Whether a world point lies within the field of view from the eye (or the object, without one).
    bool inFieldOfView(const engine::Vec3& point) const;

    /// Registered trackers of one team, in order of registration.
    static std::vector<TargetTracker*> registeredIn(int team);

  private:
    void unregister();

    int registeredTeam_ = kUnregistered;
};

}  // namespace kestrel::sdk::squad
