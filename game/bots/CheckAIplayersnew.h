#pragma once
// Wires a new animated model into a ground bot: the body the brain moves, the gun's spawn point,
// grenade holder and muzzle flash, the tracker's eye and aim point, the ragdoll list and a hit
// box on each of the eleven bones. Runs on the first frame its trigger is set.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace kestrel {

class AIplayermovementcontroller;

class CheckAIplayersnew : public engine::Component {
public:
    bool CheckNow = false;
    engine::Ref<engine::Animator> Newmodel;
    engine::Ref<AIplayermovementcontroller> Controller;

    void Update() override;
    /// The wiring itself; clears both references.
    void CheckAIplayernowfunc();
};

}  // namespace kestrel
