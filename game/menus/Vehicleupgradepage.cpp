/*
 * Runs the vehicle shop page and hands over to the match. The arrows change the shared index,
 * CheckCharacters redraws the texts and buttons from it at once, and LateUpdate slides the row of
 * models to the matching place while the camera keeps facing its look-at point. Ownership, cash
 * and the sale go through Upgradepage and the shop functions. Leaving works by named timers on
 * this component: Back opens the weapon page, and Continue shows the loading overlay until
 * Gotoscene starts the loading screen.
 */
#include "game/menus/Vehicleupgradepage.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Menupage.h"
#include "game/menus/Shopitems.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"

#include <algorithm>

namespace kestrel {

using namespace engine;

void Vehicleupgradepage::Awake() {
    publish();
    Upgradepage::Repairflags(Upgradepage::Vehiclesunlocked);
    Vehicleindexindexvalue = Upgradepage::Itemindex(Vehicleindexindexvalue, Count());
    gameObject().setActive(false);
    if (Vehicleupgradeset) Vehicleupgradeset->setActive(false);
}

// An item needs both a price and a record, so the shorter list limits what can be shown.
int Vehicleupgradepage::Count() const { return int(std::min(Vehiclescost.size(), Upgradevhicles.size())); }

void Vehicleupgradepage::VehicleUpgradeup() {
    Upgradepage::Repairflags(Upgradepage::Vehiclesunlocked);
    Vehicleindexindexvalue = Upgradepage::Itemindex(Vehicleindexindexvalue, Count());
    if (Vehicleupgradeset) Vehicleupgradeset->setActive(true);
    gameObject().setActive(true);
    // VehicleUpgradeDown hides the page a full second later, and the weapon page is back after
    // 0.15 s, so a quick return can land inside that second.
    cancelInvoke("Disablenow");
    if (Setanim) Setanim->setTrigger("Setin");
    CheckCharacters();
    CheckCashfunc();
    shop::Itembackground(false, {});
    shop::Menumusic(false);
    if (Lightparticle) Lightparticle->setActive(false);
    if (AdManager::instance) AdManager::instance->RunActions(PageType::Vehicles, UIcontrol::Levelselected, 0);
}

void Vehicleupgradepage::VehicleUpgradeDown() {
    if (Vehicleupgradeset) Vehicleupgradeset->setActive(false);
    if (Setanim) Setanim->setTrigger("Setout");
    invoke("Disablenow", kHideDelay, [this] { gameObject().setActive(false); });
}

void Vehicleupgradepage::CheckCharacters() {
    const int count = Count();
    // Itemindex gives 0 for an empty list, so this has to come before the lists are indexed.
    if (count == 0) return;
    const int i = Upgradepage::Itemindex(Vehicleindexindexvalue, count);
    shop::Showbuyorplay(Upgradepage::Vehiclesunlocked, i, Vehiclescost[std::size_t(i)], Buytbutton, Playbutton,
                        _Pricetext);
    col = shop::Dimarrows(Previousbutton, Nextbutton, i, count);
    // Vehicles shown before stay shown: the row only slides.
    if (std::size_t(i) < AllVehicles.size() && AllVehicles[std::size_t(i)])
        AllVehicles[std::size_t(i)]->setActive(true);
    const Vehiclerecord& v = Upgradevhicles[std::size_t(i)];
    if (Vehiclename) Vehiclename->text = v.Nameofvehicle;
    if (Vehiclepower) Vehiclepower->text = std::to_string(v.Power);
    if (Vehiclesuspension) Vehiclesuspension->text = std::to_string(v.Suspension);
    if (Vehiclemaxspeed) Vehiclemaxspeed->text = std::to_string(v.Maxspeed);
}

void Vehicleupgradepage::CheckCashfunc() { shop::Showcash(Availablecahtext); }

void Vehicleupgradepage::LateUpdate() {
    if (Allcars) {
        Transform& row = Allcars->transform();
        const Vec3 at = row.position();
        const Vec3 target(float(Vehicleindexindexvalue) * kRowSpacing, at.y, at.z);
        // The row goes to index * kRowSpacing, so vehicle 2 is on show at x = 600. The cap lets a
        // frame longer than a third of a second land on the target instead of passing it.
        row.setPosition(math::lerp(at, target, std::min(1.0f, Time::deltaTime() * kSlideRate)));
    }
    if (Camobj && Camlookobj) {
        Transform& camera = Camobj->transform();
        const Vec3 ahead = Camlookobj->transform().position() - camera.position();
        // With the two points almost on top of each other there is no direction to face, so the
        // rotation is left alone.
        if (math::length(ahead) > 1e-4f) camera.setRotation(math::lookRotation(ahead, math::kUp));
    }
}

void Vehicleupgradepage::Slide(int step) {
    const int index = Vehicleindexindexvalue;
    if (shop::Canstep(index, step, int(Vehiclescost.size()))) {
        Vehicleindexindexvalue = index + step;
        // The slide sound marks a real move; a tap at the end of the row gives only the click.
        if (Sideeffectsoundsource) {
            Sideeffectsoundsource->clip = step > 0 ? Slidesound : Reverseslidesound;
            Sideeffectsoundsource->play();
        }
    }
    CheckCharacters();
    Menupage::Playbuttonsound();
}

void Vehicleupgradepage::Nextbuttonclicked() { Slide(+1); }
void Vehicleupgradepage::Prevbuttonclicked() { Slide(-1); }

void Vehicleupgradepage::Purchasegunnow() {
    shop::Buyitem(*this, Upgradepage::Vehiclesunlocked, Vehicleindexindexvalue, Vehiclescost, Notenoughcash,
                  [this](int i) {
                      Unlockvehiclesnow(i);
                      CheckCharacters();
                  });
    CheckCharacters();
    CheckCashfunc();
    Menupage::Playbuttonsound();
}

void Vehicleupgradepage::Unlockvehiclesnow(int indexvalue) {
    Upgradepage::Markowned(Upgradepage::Vehiclesunlocked, indexvalue);
}

void Vehicleupgradepage::Backbuttonclicked() {
    VehicleUpgradeDown();
    Menupage::Playbuttonsound();
    invoke("Upgradeup", kBackDelay, [] {
        if (Upgradepage::Obj) Upgradepage::Obj->Upgradeup();
    });
}

void Vehicleupgradepage::Playbuttonclicked() {
    // Checked before anything changes, so an offline player keeps the page as it was. Without an
    // AdManager the check is skipped.
    if (AdManager::instance && !AdManager::instance->isWifi_OR_Data_Availble()) {
        AdManager::instance->ShowToast(kOfflineMessage);
        return;
    }
    if (Vehicleupgradeset) Vehicleupgradeset->setActive(false);
    VehicleUpgradeDown();
    Menupage::Playbuttonsound();
    // The weapon page holds the overlay; a menu built without it there has the main menu's.
    GameObject* overlay = Upgradepage::Obj ? Upgradepage::Obj->Loadingset.get() : nullptr;
    if (!overlay && Menupage::Obj) overlay = Menupage::Obj->Loadingset.get();
    if (overlay) overlay->setActive(true);
    // Due 2 s after the Disablenow timer has made this object inactive, so the call relies on
    // timers that run on for inactive objects.
    invoke("Gotoscene", kMatchDelay, [this] { Gotoscene(); });
}

void Vehicleupgradepage::Gotoscene() {
    // Set before OnEnableMe, so the loading screen starts with the scene already named.
    Loadinganim::Levelname = kMatchScene;
    if (Loadinganim::Obj) Loadinganim::Obj->OnEnableMe();
    gameObject().setActive(false);
}

}  // namespace kestrel
