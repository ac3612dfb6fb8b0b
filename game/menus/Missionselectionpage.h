#pragma once
// The mission selection page.
#include "game/OneInstance.h"

namespace kestrel {

class Missionselectionpage : public OneInstance<Missionselectionpage> {
public:
    void Awake() override { publish(); }
    void Missionselectionup() {}
};

}  // namespace kestrel
