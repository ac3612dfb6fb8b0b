/*
 * Adds its own game object to the battle registry's list of vehicle stations when it starts.
 */
#include "game/player/Vehiclepositionatstation.h"

#include "engine/core/GameObject.h"
#include "game/bots/Allitemscontainer.h"

namespace kestrel {

void Vehiclepositionatstation::Start() {
    if (Allitemscontainer* registry = Allitemscontainer::Obj) {
        registry->Allvehiclestationpositions.emplace_back(&gameObject());
    }
}

}  // namespace kestrel
