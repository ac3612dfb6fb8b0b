#pragma once
// The player's free fall and glide from the drop transport down to the landing.
#include "game/OneInstance.h"

namespace kestrel {

class Playerflycontroller : public OneInstance<Playerflycontroller> {
public:
    void Awake() override { publish(); }

    /// The jump out of the transport.
    void Makeplayerjumpnow();
};

}  // namespace kestrel
