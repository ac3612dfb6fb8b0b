#pragma once
// The running engine's subsystems by type. The core holds them without knowing any of them: the
// engine (engine/runtime) registers what it owns, and each subsystem's own accessor
// (PhysicsWorld::current(), InputState::current(), ...) looks itself up here.
#include <cassert>
#include <cstddef>
#include <vector>

namespace kestrel::engine {

class Subsystems {
public:
    /// Makes `subsystem` the one of its type (replacing any before it).
    template <class T>
    void add(T& subsystem) {
        const std::size_t id = typeId<T>();
        if (slots_.size() <= id) slots_.resize(id + 1, nullptr);
        slots_[id] = &subsystem;
    }

    /// Forgets the subsystem of this type, if it is `subsystem`.
    template <class T>
    void remove(T& subsystem) {
        const std::size_t id = typeId<T>();
        if (id < slots_.size() && slots_[id] == &subsystem) slots_[id] = nullptr;
    }

    /// The subsystem of this type, or null when none is registered.
    template <class T>
    T* find() const {
        const std::size_t id = typeId<T>();
        return id < slots_.size() ? static_cast<T*>(slots_[id]) : nullptr;
    }

    template <class T>
    T& get() const {
        T* subsystem = find<T>();
        assert(subsystem && "subsystem not registered");
        return *subsystem;
    }

private:
    static std::size_t nextTypeId();
    // One small number per type, handed out at first use; the same in every translation unit.
    template <class T>
    static std::size_t typeId() {
        static const std::size_t id = nextTypeId();
        return id;
    }

    std::vector<void*> slots_;
};

}  // namespace kestrel::engine
