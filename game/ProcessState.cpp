#include "game/ProcessState.h"

#include <algorithm>
#include <vector>

namespace kestrel {

namespace {

// Filled while the program's statics are initialised, before main.
std::vector<detail::ProcessValueEntry*>& entries() {
    static std::vector<detail::ProcessValueEntry*> all;
    return all;
}

}  // namespace

detail::ProcessValueEntry::ProcessValueEntry() { entries().push_back(this); }

detail::ProcessValueEntry::~ProcessValueEntry() { std::erase(entries(), this); }

void resetProcessState() {
    for (detail::ProcessValueEntry* entry : entries()) entry->reset();
}

}  // namespace kestrel
