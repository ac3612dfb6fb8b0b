#pragma once
// A place on the island where the player's car can be called to: the object's position, and its
// heading the car's.
#include "engine/core/Component.h"

namespace kestrel {

class Vehiclepositionatstation : public engine::Component {
public:
    /// Registers the station with the battle's registry (when there is one).
    void Start() override;
};

}  // namespace kestrel
