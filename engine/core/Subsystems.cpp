/*
 * Hands out consecutive ids from 0, which index Subsystems' slots.
 */
#include "engine/core/Subsystems.h"

namespace kestrel::engine {

std::size_t Subsystems::nextTypeId() {
    static std::size_t next = 0;
    return next++;
}

}  // namespace kestrel::engine
