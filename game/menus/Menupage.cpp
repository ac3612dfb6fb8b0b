#include "game/menus/Menupage.h"

#include "game/menus/Upgradepage.h"

namespace kestrel {

void Menupage::Awake() {
    publish();
    Upgradepage::Initializedata();
}

}  // namespace kestrel
