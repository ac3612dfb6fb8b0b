/*
 * Manages ownership of coroutine frames and builds the waits that routines suspend on. Each
 * factory fills a RoutineWait, which co_await moves through Awaiter and setWait to the current
 * Core. Timed waits carry an absolute due time, fixed when the factory is called rather than when
 * the routine suspends.
 */
#include "engine/core/Routine.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"

#include <cmath>
#include <exception>

namespace kestrel::engine {

void Routine::promise_type::unhandled_exception() {
    // Game logic does not throw; a routine that does is a programming fault.
    Log::error("A routine threw an exception");
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far has no other owner, so it is destroyed before its handle is
        // overwritten; other is then emptied so that one frame is not destroyed twice.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();  // never started
}

namespace detail {
void setWait(Routine::promise_type& promise, RoutineWait wait) {
    Core::current().setRoutineWait(promise, std::move(wait));
}
std::int64_t gameClockUs() { return Core::current().frameGameTimeUs(); }
std::int64_t realClockUs() { return Core::current().unscaledTimeUs(); }
}  // namespace detail

namespace wait {
namespace {
// Rounds to whole microseconds: 0.1f gives 100000. Zero, negative and NaN inputs give 0, which
// makes the wait due at the current clock value.
std::int64_t toUs(float s) { return s > 0.0f ? std::int64_t(std::llround(double(s) * 1e6)) : 0; }
}  // namespace

Awaiter nextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame}}; }

Awaiter seconds(float s) {
    RoutineWait w{RoutineWait::Kind::GameSeconds};
    w.dueUs = detail::gameClockUs() + toUs(s);
    return {std::move(w)};
}

Awaiter realSeconds(float s) {
    RoutineWait w{RoutineWait::Kind::RealSeconds};
    w.dueUs = detail::realClockUs() + toUs(s);
    return {std::move(w)};
}

Awaiter until(std::function<bool()> predicate) {
    RoutineWait w{RoutineWait::Kind::Until};
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

Awaiter forRoutine(RoutineHandle routine) {
    RoutineWait w{RoutineWait::Kind::Routine};
    w.routine = routine;
    return {std::move(w)};
}

Awaiter forOperation(std::shared_ptr<AsyncOperation> operation) {
    RoutineWait w{RoutineWait::Kind::Operation};
    w.operation = std::move(operation);
    return {std::move(w)};
}

}  // namespace wait
}  // namespace kestrel::engine
