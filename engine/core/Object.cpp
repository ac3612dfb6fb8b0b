#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace kestrel::engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Objects live on the main thread only, so the table needs no lock.
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

ObjectTable& table() {
    static ObjectTable t;
    return t;
}

}  // namespace

Object::Object(std::string name) : name_(std::move(name)) {
    ObjectTable& t = table();
    std::uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = std::uint32_t(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot].object = this;
    id_ = {slot, t.slots[slot].generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = table();
    Slot& s = t.slots[id_.slot];
    assert(s.object == this);
    s.object = nullptr;
    ++s.generation;  // every Ref to this object now reads as absent
    t.freeSlots.push_back(id_.slot);
    --t.live;
}

Object* Object::lookup(ObjectId id) {
    const ObjectTable& t = table();
    if (id.slot == 0 || id.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return table().live; }

}  // namespace kestrel::engine
