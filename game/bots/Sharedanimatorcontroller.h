#pragma once
// The bots' one animation controller, held by the match controller's template object. Each bot
// takes its own driver from it at creation (a driver keeps per-body phases, so it is made per
// bot from the one shared definition).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

#include <functional>

namespace kestrel {

class Sharedanimatorcontroller : public engine::Component {
public:
    std::function<engine::Animator::PoseDriver()> makeDriver;
};

}  // namespace kestrel
