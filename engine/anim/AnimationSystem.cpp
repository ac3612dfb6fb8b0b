#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"

#include <algorithm>

namespace kestrel::engine {

void AnimationSystem::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) { std::erase(animators_, &animator); }

void AnimationSystem::evaluate(float dt) { run(dt, false); }
void AnimationSystem::evaluateFixed(float dt) { run(dt, true); }

void AnimationSystem::run(float dt, bool physicsMode) {
    // A copy: an IK hook may disable or destroy animators.
    std::vector<Animator*> list = animators_;
    for (Animator* a : list) {
        if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
        if ((a->updateMode == Animator::UpdateMode::AnimatePhysics) == physicsMode) a->evaluate(dt);
    }
}

}  // namespace kestrel::engine
