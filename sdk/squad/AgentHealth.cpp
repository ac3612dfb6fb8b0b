/*
 * Takes an agent from its last blow to a ragdoll. takeDamage hands the killing blow to the game's
 * handler or to die(), which frees the body and switches off the agent's other components before
 * this one.
 */
#include "sdk/squad/AgentHealth.h"

#include "engine/core/GameObject.h"
#include "sdk/squad/AgentGun.h"
#include "sdk/squad/BehaviourController.h"
#include "sdk/squad/TargetTracker.h"

namespace kestrel::sdk::squad {

void AgentHealth::takeDamage(float amount, bool Isshot) {
    if (Isdead) return;
    health -= amount;
    if (health > 0.0f) return;
    // Isdead is set in die(), not here, so until the handler calls it, further damage calls the
    // handler again.
    if (onKilled) {
        onKilled(*this, Isshot);
    } else {
        die();
    }
}

void AgentHealth::die() {
    if (Isdead) return;
    for (const engine::Ref<engine::Rigidbody>& ref : ragdollBodies) {
        if (engine::Rigidbody* body = ref.get()) body->setKinematic(false);
    }
    for (const engine::Ref<engine::Collider>& ref : colliders) {
        if (engine::Collider* collider = ref.get()) collider->setEnabled(true);
    }
    if (engine::Animator* body = animator.get()) body->setEnabled(false);
    if (auto* behaviour = gameObject().getComponent<BehaviourController>()) behaviour->kill();
    if (auto* gun = gameObject().getComponent<AgentGun>()) gun->setEnabled(false);
    // Comes after the behaviour's kill(), which clears the path only while the navigation agent is
    // still enabled.
    if (auto* navigation = gameObject().getComponent<engine::NavMeshAgent>()) navigation->setEnabled(false);
    // Out of the teams: nobody takes it for a target any more.
    if (auto* tracker = gameObject().getComponent<TargetTracker>()) tracker->setEnabled(false);
    Isdead = true;
    setEnabled(false);
}

}  // namespace kestrel::sdk::squad
