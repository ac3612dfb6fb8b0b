#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine once per frame, in
// the routine phase, when what they wait for has happened.
//
//   Routine Sightloop() {                 // a member function, arguments by value
//       while (true) {
//           Lookaround();
//           co_await wait::seconds(0.1f); // game time
//       }
//   }
//   startRoutine(Sightloop());
//
// Write routines as member functions or free functions taking arguments by value: no capturing
// coroutine lambdas and no references held across a wait (GCC 12 miscompiles some of those).
// GCC 12 also destroys twice what a lambda written inside a co_await expression captures by copy,
// so a predicate holding a shared_ptr or a string is built in a local first:
//   std::function<bool()> ready = [op] { return op->isDone(); };
//   co_await wait::until(ready);
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kestrel::engine {

/// Something a routine can wait for: a web request, a scene load.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    /// 0 to 1.
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
    /// Why the operation failed, once it is done; empty when it succeeded.
    virtual std::string error() const { return {}; }
};

/// Names a started routine; stays valid (and reads as finished) after the routine ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

/// What a suspended routine waits for. Every wait lasts at least until the next frame.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until, Routine, Operation };
    Kind kind = Kind::NextFrame;
    std::int64_t dueUs = 0;                     // GameSeconds / RealSeconds: clock value to reach
    std::function<bool()> predicate;            // Until
    RoutineHandle routine;                      // Routine
    std::shared_ptr<AsyncOperation> operation;  // Operation
    std::int64_t issuedFrame = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine frame over to the engine.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
/// Stores a wait in the awaiting routine's promise (fills in the issuing frame).
void setWait(Routine::promise_type& promise, RoutineWait wait);
std::int64_t gameClockUs();
std::int64_t realClockUs();
}  // namespace detail

namespace wait {

struct Awaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::setWait(h.promise(), std::move(wait)); }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
Awaiter nextFrame();
/// Resumes once s seconds of game time have passed (frozen at time scale 0); 0 means next frame.
Awaiter seconds(float s);
/// Resumes once s seconds of real (unscaled) time have passed.
Awaiter realSeconds(float s);
/// Checks the predicate once per frame from the next frame on; resumes when it is true.
Awaiter until(std::function<bool()> predicate);
/// Resumes once the other routine has finished or been stopped.
Awaiter forRoutine(RoutineHandle routine);
/// Resumes once the operation is done (a null operation: next frame).
Awaiter forOperation(std::shared_ptr<AsyncOperation> operation);

}  // namespace wait
}  // namespace kestrel::engine
