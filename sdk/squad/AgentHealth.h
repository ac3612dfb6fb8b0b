#pragma once
// Squad-AI stand-in (see Squad.h): an agent's health, with its body model's ragdoll bodies and
// colliders, which carry the hit boxes. The lists hold one entry per ragdoll bone in the rig
// wiring's order; an entry reads as absent where the model lacks that bone or part.
//
// Damage lowers health; at 0 or below the agent dies once: the game's death handling when it has
// set one (which runs the package's own through die()), otherwise the package's own: the ragdoll
// takes over the body, the behaviour stops and the component stops running.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <functional>
#include <vector>

namespace kestrel::sdk::squad {

class AgentHealth final : public engine::Component {
  public:
    float health = 100.0f;
    /// The agent fights for the AI side.
    bool CheckIsAIteam = false;
    /// The agent has died.
    bool Isdead = false;
    /// The body model's animator.
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollBodies;
    std::vector<engine::Ref<engine::Collider>> colliders;
    /// The game's handling of the killing blow (the damage step's end); without it, die().
    std::function<void(AgentHealth&, bool Isshot)> onKilled;

    /// The damage step: health falls by the amount; the blow that takes it to 0 or below kills.
    /// `Isshot`: the damage came from the player's own weapon.
    void takeDamage(float amount, bool Isshot = false);
    /// The package's own death: the ragdoll bodies are released and their colliders enabled, the
    /// body animation stops, the behaviour controller and the gun stop, and so does this.
    void die();
};

}  // namespace kestrel::sdk::squad
