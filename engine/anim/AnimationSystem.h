#pragma once
// Evaluates the active animators once per frame (after Update and the routines, before
// LateUpdate) and, for animators that animate with physics, once per physics step.
#include <vector>

namespace kestrel::engine {

class Animator;

class AnimationSystem {
public:
    /// The running engine's animation system.
    static AnimationSystem& current();

    /// The frame's animation pass: poses, then the IK pass (OnAnimatorIK) and IK solving.
    void evaluate(float dt);
    /// The physics step's pass for animators in physics update mode.
    void evaluateFixed(float dt);

    void add(Animator& animator);
    void remove(Animator& animator);

private:
    void run(float dt, bool physicsMode);
    std::vector<Animator*> animators_;  // enabling order
    std::vector<Animator*> list_;       // scratch of run
    std::vector<Animator*> removed_;    // taken out while a run was under way
    bool running_ = false;
};

}  // namespace kestrel::engine
