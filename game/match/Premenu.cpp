/*
 * Stays hidden until another object activates it, then hands over to the loading screen after a
 * delay. If the stored tutorial flag is anything but "false", it hides itself again instead.
 */
#include "game/match/Premenu.h"

#include "engine/platform/Prefs.h"
#include "game/match/Loadinganim.h"
#include "game/menus/Menupage.h"
#include "game/menus/Upgradepage.h"

namespace kestrel {

using namespace engine;

void Premenu::Awake() {
    gameObject().setActive(false);
    created_ = true;
}

void Premenu::OnEnable() {
    // Not the activation that created it, which hid it again.
    if (!created_ || !gameObject().activeInHierarchy()) return;
    if (Prefs::getString(Upgradepage::Tutorialshown) == "false") {
        invoke("Loadscenenow", kLoadDelay, [this] { Loadscenenow(); });
    } else {
        gameObject().setActive(false);
    }
}

void Premenu::Disablemenu() {
    if (Menupage* menu = Menupage::Obj) menu->gameObject().setActive(false);
    if (GameObject* set = Menuset.get()) set->setActive(true);
    if (GameObject* characters = Allcharaceters.get()) characters->setActive(false);
}

void Premenu::Loadscenenow() {
    if (GameObject* loading = Loadingset.get()) loading->setActive(true);
    // Must be set before OnEnableMe, whose routine reads the scene name and ends without loading
    // when it is empty.
    Loadinganim::Levelname = "Mainscene";
    if (Loadinganim* screen = Loadinganim::Obj) screen->OnEnableMe();
}

}  // namespace kestrel
