/*
 * Answers each clock query and setting from the current Core and keeps no state of its own.
 * Microsecond counts become seconds by a factor of 1e-6.
 */
#include "engine/core/Time.h"

#include "engine/core/Core.h"

namespace kestrel::engine {

float Time::deltaTime() { return float(Core::current().deltaUs()) * 1e-6f; }
float Time::unscaledDeltaTime() { return float(Core::current().unscaledDeltaUs()) * 1e-6f; }
// Scaled in double and narrowed last: a float holds whole numbers exactly only up to 16,777,216,
// under 17 s in microseconds.
float Time::time() { return float(double(Core::current().gameTimeUs()) * 1e-6); }
float Time::unscaledTime() { return float(double(Core::current().unscaledTimeUs()) * 1e-6); }
std::int64_t Time::deltaUs() { return Core::current().deltaUs(); }
std::int64_t Time::timeUs() { return Core::current().gameTimeUs(); }
std::int64_t Time::unscaledTimeUs() { return Core::current().unscaledTimeUs(); }
float Time::timeScale() { return Core::current().timeScale(); }
void Time::setTimeScale(float scale) { Core::current().setTimeScale(scale); }
std::int64_t Time::frameCount() { return Core::current().frameCount(); }
int Time::targetFrameRate() { return Core::current().targetFrameRate(); }
void Time::setTargetFrameRate(int fps) { Core::current().setTargetFrameRate(fps); }
bool Time::inFixedStep() { return Core::current().inFixedStep(); }

}  // namespace kestrel::engine
