// The match controller's operations for the player's car: calling it to a station, getting in
// and out, parking it, and the health bar while driving. (The rest of UIcontrol is in
// UIcontrol.cpp.)
#include "game/Layers.h"
#include "game/match/UIcontrol.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/flight/Camfollow.h"
#include "game/player/Checkvehiclehealth.h"
#include "game/player/Navigatetowardsplayervehicle.h"
#include "game/player/Playercontrol.h"
#include "game/world/CheckMapobject.h"
#include "game/world/Tutorialscript.h"
#include "sdk/car/CarController.h"

#include <cmath>
#include <limits>

namespace kestrel {

using namespace engine;
using sdk::car::CarController;

namespace {

// An empty reference is skipped, so the callers below pass HUD pieces and the boarding trigger
// without testing them first.
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}

// A HUD group moved under another (both cover the screen, so its layout stays as it was).
void moveUnder(const Ref<GameObject>& g, const Ref<GameObject>& parent) {
    GameObject* o = g.get();
    GameObject* p = parent.get();
    if (o && p) o->transform().setParent(&p->transform(), false);
}

// Heading in degrees about the vertical axis, from the forward direction flattened to the ground:
// forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90. Pointing almost straight up or down there is
// no heading left to measure, so it returns 0.
float yawOf(const Transform& t) {
    const Vec3 f = t.forward();
    return std::abs(f.x) + std::abs(f.z) > 1e-4f ? std::atan2(f.x, f.z) * math::kRad2Deg : 0.0f;
}

// The object that is seated, moved and measured from. Getting in and getting out must both go
// through here, so that the object parented to the car is the one released from it.
GameObject& rootOf(Playercontrol& player) { return player.Mainpalyerobj ? *player.Mainpalyerobj : player.gameObject(); }

// Null unless the tutorial stands at exactly this step, so an action moves it on once and does
// nothing to it at other times: calling the car takes 11 to 12, getting in 13 to 14, parking 14 to
// 15.
Tutorialscript* tutorialAt(int step) {
    Tutorialscript* tutorial = Tutorialscript::Obj;
    return tutorial && tutorial->count == step ? tutorial : nullptr;
}

// The car's minimap icon, shown while it waits at a station and hidden while it is driven.
void showCarIcon(CarController& car, bool on) {
    if (auto* marker = car.gameObject().getComponent<CheckMapobject>()) {
        if (GameObject* icon = marker->Iconobj.get()) icon->setActive(on);
    }
}

AIplayertargetscript* carTracker() {
    const Checkvehiclehealth* health = Checkvehiclehealth::Obj;
    return health ? health->_AIplayertargetscript.get() : nullptr;
}

}  // namespace

// Null without a registry, a player or a station more than 1 unit away. With stations at 0.5, 12,
// 12 and 30 units, the first is passed over and the earlier of the two at 12 is returned.
GameObject* UIcontrol::nearestStation() const {
    const Allitemscontainer* registry = Allitemscontainer::Obj;
    Playercontrol* player = Playercontrol::Obj;
    if (!registry || !player) return nullptr;
    const Vec3 from = rootOf(*player).transform().position();
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<GameObject>& entry : registry->Allvehiclestationpositions) {
        GameObject* station = entry.get();
        if (!station) continue;
        const float d = math::distance(from, station->transform().position());
        // Not the one underfoot; on a tie the earlier one stays.
        if (d > 1.0f && d < bestDistance) {
            bestDistance = d;
            best = station;
        }
    }
    return best;
}

// The field is overwritten only when a station is found, which is what lets the previous call's
// position serve as the fallback.
Vec3 UIcontrol::GetNearestvehicleposition() {
    if (const GameObject* station = nearestStation()) NearestVehiclestationposition = station->transform().position();
    return NearestVehiclestationposition;
}

// The refusals come before anything is changed, so a refused call leaves the car, the button and
// the guide as they were.
void UIcontrol::Getvechiclenow() {
    CarController* car = CarController::Obj;
    if (!car) {
        Log::debug("Call the car: there is no car in this match");
        return;
    }
    if (const Playercontrol* player = Playercontrol::Obj; player && player->Isplayerinvehicle) {
        Log::debug("Call the car: the player is driving it");
        return;
    }
    if (const Checkvehiclehealth* health = Checkvehiclehealth::Obj; health && health->IsDead) {
        Log::debug("Call the car: it is destroyed");
        return;
    }
    // Asked for separately because the position alone does not tell a station from the fallback.
    // With a station the car takes its heading; without one it keeps its own.
    const GameObject* station = nearestStation();
    const Vec3 at = GetNearestvehicleposition();
    if (!station) Log::debug("Call the car: no station; it goes where it was called to last");
    if (Rigidbody* body = car->rigidbody()) body->setKinematic(false);  // to settle where it comes
    car->placeUpright(at, station ? yawOf(station->transform()) : yawOf(car->transform()));
    car->gameObject().setActive(true);
    showCarIcon(*car, true);
    show(Getvehiclebutton, false);
    if (Navigatetowardsplayervehicle* guide = Navigatetowardsplayervehicle::Obj) {
        // Called again while it shows: it starts over from where the player is now.
        guide->gameObject().setActive(false);
        guide->gameObject().setActive(true);
    }
    if (Tutorialscript* tutorial = tutorialAt(11)) {
        tutorial->count = 12;
        tutorial->Showfollowmaphelp();
    }
}

void UIcontrol::Getinvehicle() {
    CarController* car = CarController::Obj;
    Playercontrol* player = Playercontrol::Obj;
    if (!car || !player) {
        Log::debug("Get in: no car or no player");
        return;
    }
    if (player->Isplayerinvehicle) {
        Log::debug("Get in: the player is in the car already");
        return;
    }
    if (!car->gameObject().activeInHierarchy()) {
        Log::debug("Get in: the car is parked away");
        return;
    }
    const Checkvehiclehealth* health = Checkvehiclehealth::Obj;
    if (health && health->IsDead) {
        Log::debug("Get in: the car is destroyed");
        return;
    }
    // A sight left up would stay over the drive.
    if (player->IsZoom) CheckZoomstatus();

    // Set before CheckVehiclehealth below, which returns at once while this is false. It also
    // turns away a second get-in and a call for the car during the drive.
    player->Isplayerinvehicle = true;
    show(Playercontroset, false);
    show(Rccsetup, true);
    show(Getoutbutton, true);
    show(Getinbutton, false);

    player->Disablecamera();
    GameObject& root = rootOf(*player);
    // The walking controller stays off while the player is carried by the car; Getoutofvehicle
    // enables it again once the player has been placed.
    if (auto* feet = root.getComponent<CharacterController>()) feet->setEnabled(false);
    // This holds for the two layers as a whole, not just this player and car, until
    // Getoutofvehicle lifts it.
    Physics::ignoreLayerCollision(layers::kPlayer, layers::kVehicle, true);
    // The boarding trigger stays: while the player drives it only listens for water.

    car->setEnabled(true);
    if (Rigidbody* body = car->rigidbody()) body->setKinematic(false);  // parked, it was held still
    car->StartEngine();
    car->canControl = true;
    // The boarding trigger's place serves as the seat; without one the player sits at the car's
    // origin.
    Transform& seat = health && health->Triggerobj ? health->Triggerobj->transform() : car->transform();
    // Parented first, so the player rides along; the identity local rotation then makes the player
    // face the way the car does.
    root.transform().setParent(&car->transform(), true);
    root.transform().setPosition(seat.position());
    root.transform().setLocalRotation(math::kIdentity);
    showPlayerBody(*player, false);
    showCarIcon(*car, false);
    if (Navigatetowardsplayervehicle* guide = Navigatetowardsplayervehicle::Obj) guide->gameObject().setActive(false);
    if (Tutorialscript* tutorial = tutorialAt(13)) {
        tutorial->count = 14;
        tutorial->Showvehiclecontrolhelp();
        Tutorialscript* target = tutorial;
        tutorial->invoke("ShowGotoMaingamebutton", 10.0f, [target] { target->ShowGotoMaingamebutton(); });
    }

    show(Playervehiclecontrolset, true);
    // Playercontroset is hidden during the drive along with whatever is under it, so the health
    // bar, and the hit effect further down, move to the set that is shown.
    moveUnder(Playerhealthsetup, Playervehiclecontrolset);
    CheckVehiclehealth();
    if (AIplayertargetscript* tracker = carTracker()) tracker->Addplayertoallenemieslist();
    moveUnder(Hiteffect, Playervehiclecontrolset);
}

// Undoes Getinvehicle. Without a player the HUD is still switched back and the car parked; without
// a car the controls, the layer collision and the bots' target list are still restored.
void UIcontrol::Getoutofvehicle() {
    Playercontrol* player = Playercontrol::Obj;
    if (player && !player->Isplayerinvehicle) {
        // Out already: stepping out again would move the player to the parked car.
        Log::debug("Get out: the player is not in the car");
        return;
    }
    if (player) player->Isplayerinvehicle = false;
    show(Playercontroset, true);
    show(Rccsetup, false);
    show(Getoutbutton, false);
    show(Getinbutton, false);
    if (player) player->Enablecamera();

    if (CarController* car = CarController::Obj) {
        const Transform& c = car->transform();
        const float yaw = yawOf(c);
        GameObject* root = player ? &rootOf(*player) : nullptr;
        if (player) {
            // The on-foot view starts out along the car's heading.
            if (Camfollow* rig = player->_Camfollowref.get()) rig->roty = yaw;
            // Only the heading is kept, since the player was tilted with the car: angles of (12,
            // 90, 5) become (0, 90, 0).
            root->transform().setRotation(math::euler(0.0f, root->transform().eulerAngles().y, 0.0f));
        }
        moveUnder(Playerhealthsetup, Playercontroset);

        // Room to step out: a probe each way from the middle of the car's body, which passes
        // the car's own colliders and every trigger (a bot standing there does not wall it in).
        Checkleftside = Checkright = Checkforward = Checkbackward = CheckUpwards = false;
        positinset = false;
        const Rigidbody* own = car->rigidbody();
        const Vec3 from = c.position() + c.up() * kExitProbeHeight;
        // Every hit along the ray is looked at, because the car's own body may come before a wall.
        // The first hit that is not the car's counts as blocking and is kept in hit.
        auto blocked = [&](const Vec3& direction) {
            for (const RaycastHit& h :
                 Physics::raycastAll(from, direction, kExitProbeLength, Physics::kDefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore)) {
                if (own && h.rigidbody == own) continue;
                hit = h;
                return true;
            }
            return false;
        };
        // All five probes run before a side is chosen, so the flags describe every direction even
        // when the first choice is free.
        Checkright = blocked(c.right());
        Checkleftside = blocked(-c.right());
        Checkforward = blocked(c.forward());
        Checkbackward = blocked(-c.forward());
        CheckUpwards = blocked(c.up());
        // Stays the exit when all five directions are blocked; positinset is then false.
        Vec3 exit = c.position();
        const struct {
            bool blocked;
            Vec3 step;
        } sides[] = {{Checkleftside, -c.right()},
                     {Checkright, c.right()},
                     {Checkforward, c.forward()},
                     {Checkbackward, -c.forward()},
                     {CheckUpwards, c.up()}};
        for (const auto& side : sides) {
            if (side.blocked) continue;
            // The sides are tried left, right, ahead, behind, above. For a car at (10, 0, 20)
            // facing +z, a free left gives (7, 0, 20); with left blocked and right free it is (13,
            // 0, 20). The step of 3 stays within the 5 units probed.
            exit = c.position() + side.step * kExitStep;
            positinset = true;
            break;
        }

        if (root) {
            // Released before Disablevehicle deactivates the car, which would take a child object
            // out of the scene with it. The controller is enabled only after the move to the exit.
            root->transform().setParent(nullptr, true);
            root->transform().setPosition(exit);
            if (auto* feet = root->getComponent<CharacterController>()) feet->setEnabled(true);
            showPlayerBody(*player, true);
        }
        show(Playervehiclecontrolset, false);
        Disablevehicle();
        const Checkvehiclehealth* health = Checkvehiclehealth::Obj;
        if (health && !health->IsDead) show(health->Triggerobj, true);
    }
    // Outside the car's block, so the layers collide again even when there is no car.
    Physics::ignoreLayerCollision(layers::kPlayer, layers::kVehicle, false);
    if (AIplayertargetscript* tracker = carTracker()) tracker->Removethisfromallplayerslist();
    moveUnder(Hiteffect, Playercontroset);
}

// The motion is cleared while the car is still active, so it does not come back with old speed
// when next called. The call button is hidden first and returns only with health above 0, so a
// destroyed car cannot be called from it.
void UIcontrol::Disablevehicle() {
    if (CarController* car = CarController::Obj) {
        if (Rigidbody* body = car->rigidbody()) {
            body->setVelocity(Vec3(0.0f));
            body->setAngularVelocity(Vec3(0.0f));
        }
        car->KillEngine();
        car->canControl = false;
        car->gameObject().setActive(false);
    }
    show(Getvehiclebutton, false);
    if (const Checkvehiclehealth* health = Checkvehiclehealth::Obj; health && health->Healthvalue > 0) {
        show(Getvehiclebutton, true);
        if (Tutorialscript* tutorial = tutorialAt(14)) {
            tutorial->count = 15;
            tutorial->Hidevehiclecontrolhelp();
        }
    }
    ReviveHealth();
}

void UIcontrol::CheckVehiclehealth() {
    const Playercontrol* player = Playercontrol::Obj;
    const Checkvehiclehealth* health = Checkvehiclehealth::Obj;
    if (!player || !player->Isplayerinvehicle || !health) return;
    // Health 250 of an initial 1000 fills a quarter of the bar. An initial value of 0 or less is
    // replaced by 100, which avoids dividing by zero.
    const float full = health->Initialhealthvalue > 0 ? float(health->Initialhealthvalue) : 100.0f;
    if (Image* bar = Healthvalue.get()) bar->setFillAmount(float(health->Healthvalue) / full);
}

// Hiding records just the renderers it switches off, so parts that were already off stay off
// afterwards: with five parts and one disabled, four are recorded and four come back. Hiding twice
// adds nothing, as the parts are disabled by then. Showing skips parts that no longer exist and
// empties the list.
void UIcontrol::showPlayerBody(Playercontrol& player, bool on) {
    if (on) {
        for (const Ref<Renderer>& r : hiddenBody_) {
            if (Renderer* part = r.get()) part->setEnabled(true);
        }
        hiddenBody_.clear();
        return;
    }
    Animator* body = player._Anim.get();
    if (!body) return;
    std::vector<Renderer*> parts;
    body->gameObject().getComponentsInChildren(parts);
    for (Renderer* part : parts) {
        if (!part->enabled()) continue;
        part->setEnabled(false);
        hiddenBody_.emplace_back(part);
    }
}

}  // namespace kestrel
