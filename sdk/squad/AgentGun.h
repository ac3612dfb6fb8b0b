#pragma once
// Squad-AI stand-in (see Squad.h): an agent's gun. The settings with the game's own names are the
// ones the game reads and writes; the stand-in does not fire.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kestrel::sdk::squad {

class AgentGun final : public engine::Component {
  public:
    /// The agent fights for the AI side (its shots do not hurt AI-side hit boxes).
    bool IsAITeam = false;
    /// Damage carried by each projectile.
    float Applydamagevalue = 5.0f;
    float Applydamagetoplayer = 1.0f;
    /// Slot of the shared object pool the projectiles come from.
    int Bullettypevalue = 0;
    /// The game's settings component of this agent. The package cannot name game types, so the
    /// game casts it back.
    engine::Ref<engine::Component> AIpropertiesref;
    engine::Ref<engine::Transform> grenadeSpawnPoint;
};

}  // namespace kestrel::sdk::squad
