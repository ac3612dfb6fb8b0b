#pragma once
// Squad-AI stand-in (see Squad.h): an agent's health, with the ragdoll bodies and colliders of
// its body model (the eleven ragdoll bones, in the rig wiring's order) and the hit boxes on them.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "sdk/squad/AnimationDriver.h"

#include <vector>

namespace kestrel::sdk::squad {

class AgentHealth final : public engine::Component {
  public:
    float health = 100.0f;
    /// The agent fights for the AI side.
    bool CheckIsAIteam = false;
    engine::Ref<AnimationDriver> animationDriver;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollBodies;
    std::vector<engine::Ref<engine::Collider>> colliders;

    /// Lowers health by the amount. Health may go below 0; what dying means is the game's business.
    void takeDamage(float amount) { health -= amount; }
};

}  // namespace kestrel::sdk::squad
