#pragma once
// A hand grenade from the pool. This first cut marks who threw it; the fuse and the explosion
// build on it.
#include "engine/core/Component.h"

namespace kestrel {

class Grenade : public engine::Component {
public:
    bool Thrownbyplayer = false;
};

}  // namespace kestrel
