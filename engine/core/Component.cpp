/*
 * Hands a component's requests to the running engine, which keeps the timed calls and routines and
 * runs the enable and disable hooks. The component itself holds only its flags.
 */
#include "engine/core/Component.h"

#include "engine/core/Core.h"
#include "engine/core/GameObject.h"

namespace kestrel::engine {

Component::Component() : Object(std::string()) {}

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Called after the flag has changed, because the engine reads it to choose between OnEnable
    // and OnDisable.
    Core::current().componentEnabledChanged(*this);
}

// owner_ is read last: it starts as null, and awoken_ ends the test before then.
bool Component::isActiveAndEnabled() const { return awoken_ && enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
    // The rate of -1 marks a one-shot, which is why invokeRepeating raises negative rates to 0.
    Core::current().addTimedCall(*this, std::move(name), delay, -1.0f, std::move(fn));
}

void Component::invokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
    Core::current().addTimedCall(*this, std::move(name), delay, rate < 0.0f ? 0.0f : rate, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) { Core::current().cancelTimedCalls(*this, &name); }
void Component::cancelInvoke() { Core::current().cancelTimedCalls(*this, nullptr); }
bool Component::isInvoking(std::string_view name) const { return Core::current().hasTimedCall(*this, &name); }
bool Component::isInvoking() const { return Core::current().hasTimedCall(*this, nullptr); }

RoutineHandle Component::startRoutine(Routine routine) {
    return Core::current().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle handle) { Core::current().stopRoutine(handle); }
void Component::stopAllRoutines() { Core::current().stopRoutines(*this); }

}  // namespace kestrel::engine
