#pragma once
// Squad-AI stand-in (see Squad.h): an agent's voice and footsteps. The stand-in plays nothing;
// the component is there so that the game can switch it with the rest of the agent.
#include "engine/core/Component.h"

namespace kestrel::sdk::squad {

class AgentSound final : public engine::Component {};

}  // namespace kestrel::sdk::squad
