#pragma once
// The settings overlay.
#include "game/OneInstance.h"
#include "game/ProcessState.h"

namespace kestrel {

class Settingspage : public OneInstance<Settingspage> {
public:
    /// Sound switched off: the listener volume is 0 while set.
    static inline ProcessValue<bool> IsMute{false};

    void Awake() override { publish(); }
};

}  // namespace kestrel
