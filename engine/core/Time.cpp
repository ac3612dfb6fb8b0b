#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace kestrel::engine {

float Time::deltaTime() { return float(Engine::current().deltaUs()) * 1e-6f; }
float Time::unscaledDeltaTime() { return float(Engine::current().unscaledDeltaUs()) * 1e-6f; }
float Time::time() { return float(double(Engine::current().gameTimeUs()) * 1e-6); }
float Time::unscaledTime() { return float(double(Engine::current().unscaledTimeUs()) * 1e-6); }
std::int64_t Time::deltaUs() { return Engine::current().deltaUs(); }
std::int64_t Time::timeUs() { return Engine::current().gameTimeUs(); }
std::int64_t Time::unscaledTimeUs() { return Engine::current().unscaledTimeUs(); }
float Time::timeScale() { return Engine::current().timeScale(); }
void Time::setTimeScale(float scale) { Engine::current().setTimeScale(scale); }
std::int64_t Time::frameCount() { return Engine::current().frameCount(); }
int Time::targetFrameRate() { return Engine::current().targetFrameRate(); }
void Time::setTargetFrameRate(int fps) { Engine::current().setTargetFrameRate(fps); }
bool Time::inFixedStep() { return Engine::current().inFixedStep(); }

}  // namespace kestrel::engine
