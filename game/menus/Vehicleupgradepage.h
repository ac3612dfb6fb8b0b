#pragma once
// The vehicle shop page.
#include "game/OneInstance.h"
#include "game/ProcessState.h"

namespace kestrel {

class Vehicleupgradepage : public OneInstance<Vehicleupgradepage> {
public:
    /// The vehicle on show, which is the one spawned in battle.
    static inline ProcessValue<int> Vehicleindexindexvalue{0};

    void Awake() override { publish(); }
    /// Shows the page.
    void VehicleUpgradeup() {}
};

}  // namespace kestrel
