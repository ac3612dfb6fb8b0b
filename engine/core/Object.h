#pragma once
// Base of everything the engine can destroy: game objects and components. Every object has a
// slot in one process-wide table; a Ref<T> names that slot with a generation, so it reads as
// absent once the object has been destroyed, even if the slot has been reused since.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel::engine {

struct ObjectId {
    std::uint32_t slot = 0;  // 0 is never used: a default id is "no object"
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// Looks an id up: the object, or nullptr once it is destroyed.
    static Object* lookup(ObjectId id);
    /// Number of live objects (engine statistics and leak tests).
    static std::size_t liveCount();

protected:
    explicit Object(std::string name);

private:
    ObjectId id_;
    std::string name_;
};

/// A weak reference to an object or component: reads as null once the target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}

    T* get() const { return static_cast<T*>(Object::lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    ObjectId id_;
};

}  // namespace kestrel::engine
