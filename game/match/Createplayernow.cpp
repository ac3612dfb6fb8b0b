#include "game/match/Createplayernow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Vehicleupgradepage.h"

#include <string>

namespace kestrel {

using namespace engine;

void Createplayernow::Awake() {
    std::string path = Currneobjecttype == Objecttype::Player
                           ? "Players/MainPlayer" + std::to_string(Characterupgrade::Characterindexindexvalue + 1)
                           : "Vehicles/Car" + std::to_string(Vehicleupgradepage::Vehicleindexindexvalue + 1);
    // A missing resource is logged by the engine and the spawn is skipped.
    Resources::instantiate(path, transform().position(), math::kIdentity);
}

}  // namespace kestrel
