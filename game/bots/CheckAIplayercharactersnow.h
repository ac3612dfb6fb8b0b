#pragma once
// Wires a new animated model into a squad agent: the aim rotator's spine and bullet spawn point,
// the health component's ragdoll bodies, colliders and hit boxes on the eleven bones, the grenade
// spawn point, the body the animation driver plays, the tracker's aim and sight points, and the
// muzzle effect. Runs on the first frame its trigger is set.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kestrel {

class CheckAIplayercharactersnow : public engine::Component {
public:
    bool IsBool = false;
    /// The agent carrying the squad-AI parts and AIproperties.
    engine::Ref<engine::GameObject> Agentobj;
    engine::Ref<engine::Animator> Newmodel;

    /// Clears the trigger and wires, once per setting of IsBool.
    void Update() override;
    /// The wiring itself; nothing without an agent object (or without a model).
    void Setvalues();
};

}  // namespace kestrel
