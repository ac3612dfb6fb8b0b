#pragma once
// Squad-AI stand-in (see Squad.h): a hit box on one collider of an agent's body. Damage taken here
// reaches the agent's health multiplied by the box's multiplier (10 on heads, by the rig wiring).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "sdk/squad/AgentHealth.h"

namespace kestrel::sdk::squad {

class HitBox final : public engine::Component {
  public:
    /// The box belongs to an AI-side agent.
    bool IsAITeam = false;
    float damageMultiplier = 1.0f;
    engine::Ref<AgentHealth> healthComponent;

    /// A hit: the health component's damage step with damage * damageMultiplier, and
    /// ShotbyMainplayer as its Isshot. Force and direction would drive a hit reaction, which the
    /// stand-in does not play. Without a health component the hit does nothing.
    void ApplyDamage(float damage, float force, const engine::Vec3& dir, bool ShotbyMainplayer);
};

}  // namespace kestrel::sdk::squad
