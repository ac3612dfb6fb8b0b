#pragma once
// Squad-AI stand-in (see Squad.h): the part of an agent that turns its upper body towards what it
// shoots at. It holds the spine bone it would turn and the point bullets leave from.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kestrel::sdk::squad {

class AimRotator final : public engine::Component {
  public:
    engine::Ref<engine::Transform> spineBone;
    engine::Ref<engine::Transform> bulletSpawnPoint;
};

}  // namespace kestrel::sdk::squad
