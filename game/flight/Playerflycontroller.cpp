#include "game/flight/Playerflycontroller.h"

namespace kestrel {

void Playerflycontroller::Makeplayerjumpnow() {}

}  // namespace kestrel
