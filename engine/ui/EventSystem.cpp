#include "engine/ui/EventSystem.h"

namespace kestrel::engine {

EventSystem* EventSystem::current = nullptr;

}  // namespace kestrel::engine
