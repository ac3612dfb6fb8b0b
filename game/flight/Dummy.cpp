#include "game/flight/Dummy.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace kestrel {

using namespace engine;

void Dummy::FixedUpdate() {
    const float dt = Time::deltaTime();
    steer(dt, dt * 25.0f);  // no camera: its heading ignores the field of view
    orbit(transform(), kMinAngle, kMaxAngle, dt * 25.0f);
}

}  // namespace kestrel
