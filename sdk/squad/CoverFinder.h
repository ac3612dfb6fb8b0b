#pragma once
// Squad-AI stand-in (see Squad.h): an agent's cover search. Optional on an agent; the stand-in
// searches no cover.
#include "engine/core/Component.h"

namespace kestrel::sdk::squad {

class CoverFinder final : public engine::Component {};

}  // namespace kestrel::sdk::squad
