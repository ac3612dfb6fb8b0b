#pragma once
// Squad-AI stand-in (see Squad.h): the link between an agent and its animated body model, which
// the rig wiring sets when a model is fitted.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kestrel::sdk::squad {

class AnimationDriver final : public engine::Component {
  public:
    engine::Ref<engine::Animator> bodyAnimator;
};

}  // namespace kestrel::sdk::squad
