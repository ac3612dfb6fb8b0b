#pragma once
// The game's process-wide static state (selected mission, weapon, character and vehicle, pause
// flag, match counters, loading target, menu flags), as a fresh launch of the app has it.
//
// Every such static is a ProcessValue, which registers itself with its launch value when the
// program starts: resetProcessState() puts back every one of them, so there is no list of them
// to keep by hand.
//
//   static inline ProcessValue<int> Levelselected{2};
//   UIcontrol::Levelselected = 3;              // reads and writes as the int it holds
#include <string>
#include <type_traits>
#include <utility>

namespace kestrel {

/// Puts every process-wide value back to its launch value. The app starts that way; tests call
/// this to begin from a fresh launch.
void resetProcessState();

namespace detail {

/// One registered value: resetProcessState() calls reset() on each.
class ProcessValueEntry {
public:
    ProcessValueEntry(const ProcessValueEntry&) = delete;
    ProcessValueEntry& operator=(const ProcessValueEntry&) = delete;
    virtual void reset() = 0;

protected:
    ProcessValueEntry();
    virtual ~ProcessValueEntry();
};

}  // namespace detail

template <typename T, bool = std::is_class_v<T>>
class ProcessValue;

/// A number or flag: converts to the T it holds, so it reads, compares, assigns and counts as one.
template <typename T>
class ProcessValue<T, false> final : public detail::ProcessValueEntry {
public:
    explicit ProcessValue(T launch) : value_(launch), launch_(launch) {}
    ProcessValue& operator=(T value) {
        value_ = value;
        return *this;
    }
    /// Takes the other's value (its launch value stays its own).
    ProcessValue& operator=(const ProcessValue& other) { return *this = other.value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    const T& launchValue() const { return launch_; }
    void reset() override { value_ = launch_; }

private:
    T value_;
    const T launch_;
};

/// A class value (a string): it is one, so its members and conversions work as they do on a T.
template <typename T>
class ProcessValue<T, true> final : public T, public detail::ProcessValueEntry {
public:
    ProcessValue() : ProcessValue(T()) {}
    explicit ProcessValue(T launch) : T(launch), launch_(std::move(launch)) {}
    ProcessValue& operator=(T value) {
        T::operator=(std::move(value));
        return *this;
    }
    ProcessValue& operator=(const ProcessValue& other) { return *this = static_cast<const T&>(other); }
    const T& launchValue() const { return launch_; }
    void reset() override { T::operator=(launch_); }

private:
    const T launch_;
};

}  // namespace kestrel
