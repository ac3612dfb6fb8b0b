/*
 * Turns contacts with the car's trigger into showing or hiding the GET IN button, or into the end
 * of a drive, with Isplayerinvehicle deciding which contacts count.
 */
#include "game/player/Checkvehicletrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/Layers.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/world/Tutorialscript.h"

namespace kestrel {

using namespace engine;

namespace {

void showGetin(bool on) {
    if (UIcontrol* hud = UIcontrol::Obj) {
        if (GameObject* button = hud->Getinbutton.get()) button->setActive(on);
    }
}

}  // namespace

void Checkvehicletrigger::OnTriggerEnter(Collider& other) {
    const int layer = other.gameObject().layer();
    const Playercontrol* player = Playercontrol::Obj;
    if (layer == layers::kPlayer && UIcontrol::Obj && player && !player->Isplayerinvehicle) {
        showGetin(true);
        // Moving the count from 12 to 13 makes this a one-time step: walking up again finds 13 and
        // leaves the help alone.
        if (Tutorialscript* tutorial = Tutorialscript::Obj; tutorial && tutorial->count == 12) {
            tutorial->count = 13;
            tutorial->Showgetinvehiclehelp();
        }
    } else if (layer == layers::kWater && player && player->Isplayerinvehicle) {
        if (UIcontrol* hud = UIcontrol::Obj) hud->Getoutofvehicle();
    }
}

void Checkvehicletrigger::OnTriggerExit(Collider& other) {
    // Hidden whether or not the player is driving, as the button is only for someone standing at
    // the car.
    if (other.gameObject().layer() == layers::kPlayer) showGetin(false);
}

void Checkvehicletrigger::OnDisable() { showGetin(false); }

}  // namespace kestrel
