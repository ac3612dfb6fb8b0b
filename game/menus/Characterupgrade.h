#pragma once
// The character shop page.
#include "game/OneInstance.h"
#include "game/ProcessState.h"

namespace kestrel {

class Characterupgrade : public OneInstance<Characterupgrade> {
public:
    /// The character on show, which is the one spawned in battle.
    static inline ProcessValue<int> Characterindexindexvalue{0};

    void Awake() override { publish(); }
    /// Shows the page.
    void CharacterUpgradeup() {}
};

}  // namespace kestrel
