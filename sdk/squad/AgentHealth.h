#pragma once
// Squad-AI stand-in (see Squad.h): an agent's health, with its body model's ragdoll bodies and
// colliders, which carry the hit boxes. The lists hold one entry per ragdoll bone in the rig
// wiring's order; an entry reads as absent where the model lacks that bone or part.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace kestrel::sdk::squad {

class AgentHealth final : public engine::Component {
  public:
    float health = 100.0f;
    /// The agent fights for the AI side.
    bool CheckIsAIteam = false;
    /// The body model's animator.
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollBodies;
    std::vector<engine::Ref<engine::Collider>> colliders;

    /// Lowers health by the amount. Health may go below 0; what dying means is the game's business.
    void takeDamage(float amount) { health -= amount; }
};

}  // namespace kestrel::sdk::squad
