#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

#include <algorithm>

namespace kestrel::engine {

void AnimationSystem::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    std::erase(animators_, &animator);
    if (running_) removed_.push_back(&animator);
}

AnimationSystem& AnimationSystem::current() { return subsystem<AnimationSystem>(); }

void AnimationSystem::evaluate(float dt) { run(dt, false); }
void AnimationSystem::evaluateFixed(float dt) { run(dt, true); }

void AnimationSystem::run(float dt, bool physicsMode) {
    // A copy (kept for the next run): an IK hook may disable or destroy animators, which are
    // noted in removed_ while the pass runs and skipped.
    running_ = true;
    list_.assign(animators_.begin(), animators_.end());
    for (Animator* a : list_) {
        if (!removed_.empty() && std::find(removed_.begin(), removed_.end(), a) != removed_.end()) continue;
        if ((a->updateMode == Animator::UpdateMode::AnimatePhysics) == physicsMode) a->evaluate(dt);
    }
    running_ = false;
    removed_.clear();
}

}  // namespace kestrel::engine
