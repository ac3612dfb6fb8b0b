#pragma once
// The loading screen between the menu and the battle.
#include "game/OneInstance.h"
#include "game/ProcessState.h"

#include <string>

namespace kestrel {

class Loadinganim : public OneInstance<Loadinganim> {
public:
    /// Scene the loading screen loads next; empty loads nothing.
    static inline ProcessValue<std::string> Levelname;

    /// Starts the loading screen towards Levelname.
    void OnEnableMe() {}

    void Awake() override { publish(); }
};

}  // namespace kestrel
