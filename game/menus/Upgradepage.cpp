/*
 * Keeps the player's progress in Prefs as ints and strings, and runs the weapon shop page on top
 * of it. The static half needs no instance, and the vehicle page uses it for its own flags. On the
 * page, the arrows change the shared Gunindexvalue; LateUpdate slides the camera toward it and
 * CheckGuns redraws texts, buttons and models from it. Upgradeup repairs the saved flags and the
 * index before CheckGuns reads them. Each exit runs UpgradeDown, then opens the next page by a
 * timer.
 */
#include "game/menus/Upgradepage.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Menupage.h"
#include "game/menus/Shopitems.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/services/AdManager.h"

#include <algorithm>

namespace kestrel {

using engine::Log;
using engine::Prefs;

// The text on the right is the name the value is stored under. Changing one makes existing saves
// look empty for that key, and Initializedata then writes the first-launch value under the new
// name.
const std::string Upgradepage::Gunsunlocked = "GunsunlockedKestrel";
const std::string Upgradepage::Charactersunlocked = "CharactersunlockedKestrel";
const std::string Upgradepage::Vehiclesunlocked = "VehiclesunlockedKestrel";
const std::string Upgradepage::Totalcash = "TotalcashKestrel";
const std::string Upgradepage::Totalmissionsunlocked = "TotalmissionsunlockedKestrel";
const std::string Upgradepage::Sensitivityvalue = "SensitivityvalueKestrel";
const std::string Upgradepage::Tutorialshown = "TutorialshownKestrel";
const std::string Upgradepage::Modeunlocked = "ModeunlockedKestrel";
const std::string Upgradepage::Playername = "PlayernameKestrel";

// Tests each key on its own, so a repeat run leaves progress alone and a key added here later also
// reaches existing saves.
void Upgradepage::Initializedata() {
    auto initString = [](const std::string& key, std::string_view value) {
        if (!Prefs::hasKey(key)) Prefs::setString(key, value);
    };
    auto initInt = [](const std::string& key, int value) {
        if (!Prefs::hasKey(key)) Prefs::setInt(key, value);
    };
    initString(Gunsunlocked, kInitialItemFlags);
    initInt(Totalcash, 0);
    initInt(Totalmissionsunlocked, 1);
    initInt(Sensitivityvalue, kInitialSensitivity);
    initString(Vehiclesunlocked, kInitialItemFlags);
    initString(Charactersunlocked, kInitialItemFlags);
    initString(Tutorialshown, "false");
    initString(Modeunlocked, "100");
    initString(Playername, " ");
}

int Upgradepage::CheckCash() { return Prefs::getInt(Totalcash); }

void Upgradepage::Addcash(int Cashvalue) { Prefs::setInt(Totalcash, Prefs::getInt(Totalcash) + Cashvalue); }

// Does not compare with the balance; Buyitem does that before it calls.
void Upgradepage::Deductcash(int Cashvalue) { Prefs::setInt(Totalcash, Prefs::getInt(Totalcash) - Cashvalue); }

void Upgradepage::Markowned(const std::string& key, int index) {
    std::string flags = Prefs::getString(key);
    if (index < 0 || std::size_t(index) >= flags.size()) {
        Log::error("Markowned: index {} is outside the {}-position flags of {}", index, flags.size(), key);
        return;
    }
    flags[std::size_t(index)] = '1';
    Prefs::setString(key, flags);
}

bool Upgradepage::Isowned(const std::string& key, int index) {
    std::string flags = Prefs::getString(key);
    return index >= 0 && std::size_t(index) < flags.size() && flags[std::size_t(index)] == '1';
}

}  // namespace kestrel

// ---- The page ------------------------------------------------------------------------------------

namespace kestrel {

using namespace engine;

void Upgradepage::Repairflags(const std::string& key) {
    const std::string stored = Prefs::getString(key);
    std::string flags(kInitialItemFlags.size(), '0');
    // Positions past the end of a short string stay '0', and those past the length of
    // kInitialItemFlags are dropped. A stored "0x1" becomes 0, 0, 1 and then twenty zeros, and the
    // next line turns the first into 1.
    for (std::size_t i = 0; i < flags.size() && i < stored.size(); ++i) flags[i] = stored[i] == '1' ? '1' : '0';
    flags[0] = '1';
    if (flags != stored) {
        Log::warning("Saved flags of {} were damaged (\"{}\"): repaired to \"{}\"", key, stored, flags);
        Prefs::setString(key, flags);
    }
}

// Out of range goes to the first item, not the nearest: index 7 of 5 gives 0. An empty list also
// gives 0, so a caller has to check the count before it indexes with the result.
int Upgradepage::Itemindex(int index, int count) { return index >= 0 && index < count ? index : 0; }

void Upgradepage::Awake() {
    publish();
    if (Upgradecam) Upgradecam->setActive(false);
    gameObject().setActive(false);
}

void Upgradepage::Upgradeup() {
    Repairflags(Gunsunlocked);
    Gunindexvalue = Itemindex(Gunindexvalue, int(Bikescosts.size()));
    if (Allweapons) Allweapons->setActive(true);
    gameObject().setActive(true);
    cancelInvoke("Disablenow");  // back before the last hiding was due
    if (Setanim) Setanim->setTrigger("Setin");
    if (Upgradecam) Upgradecam->setActive(true);
    CheckGuns();
    CheckCashfunc();
    shop::Itembackground(true, Colorvalue);
    shop::Menumusic(false);
    if (Lightparticle) Lightparticle->setActive(false);
    if (AdManager::instance) AdManager::instance->RunActions(PageType::Upgrade, UIcontrol::Levelselected, 0);
    shop::Clicksoundclip(Weaponclickbuttonsound);
}

// The models go at once while the panel and camera stay for kHideDelay, which leaves time for the
// Setout trigger to act. The music mutes set by Upgradeup are left as they are.
void Upgradepage::UpgradeDown() {
    if (Allweapons) Allweapons->setActive(false);
    if (Setanim) Setanim->setTrigger("Setout");
    invoke("Disablenow", kHideDelay, [this] { Disablenow(); });
    shop::Clicksoundclip(Normalbuttonsound);
}

void Upgradepage::Disablenow() {
    if (Upgradecam) Upgradecam->setActive(false);
    gameObject().setActive(false);
}

void Upgradepage::CheckGuns() {
    // Both lists are read at the same index, so the shorter one sets the limit.
    const int count = int(std::min(Bikescosts.size(), UpgradeWeapons.size()));
    const int i = Itemindex(Gunindexvalue, count);
    if (count == 0) return;
    shop::Showbuyorplay(Gunsunlocked, i, Bikescosts[std::size_t(i)], Buytbutton, Playbutton, _Pricetext);
    const Weaponrecord& w = UpgradeWeapons[std::size_t(i)];
    if (Assignname) Assignname->text = w.Nameofgun;
    if (Assigndamage) Assigndamage->text = std::to_string(w.Damage);
    if (Assignpower) Assignpower->text = std::to_string(w.Powervalue);
    if (Assignbullets) Assignbullets->text = std::to_string(w.Bullets);
    col = shop::Dimarrows(Previousbutton, Nextbutton, i, count);
    for (const Ref<GameObject>& gun : Allguns) {
        if (gun) gun->setActive(false);
    }
    if (std::size_t(i) < Allguns.size() && Allguns[std::size_t(i)]) Allguns[std::size_t(i)]->setActive(true);
}

void Upgradepage::CheckCashfunc() { shop::Showcash(Availablecahtext); }

void Upgradepage::Steparrow(int step) {
    // The index moves at once, so LateUpdate starts the slide before the texts change. At either
    // end it stays put, though the refresh is still scheduled.
    if (shop::Canstep(Gunindexvalue, step, int(Bikescosts.size()))) Gunindexvalue += step;
    // Taps in quick succession refresh once, after the last.
    cancelInvoke("CheckGuns");
    invoke("CheckGuns", kRefreshDelay, [this] { CheckGuns(); });
    Menupage::Playbuttonsound();
}

void Upgradepage::Nextbuttonclicked() { Steparrow(+1); }
void Upgradepage::Prevbuttonclicked() { Steparrow(-1); }

void Upgradepage::LateUpdate() {
    if (!Cameraobj) return;
    Transform& slider = Cameraobj->transform();
    pos = slider.localPosition();
    pos.x = float(Gunindexvalue) * -kModelSpacing;
    // Covers a share of the remaining distance each frame, so the slide slows as it nears. Weapon
    // 2 has its target at x = -14; a 0.02 s frame covers a tenth of the way left. The cap at 1
    // keeps a frame longer than 0.2 s from overshooting.
    slider.setLocalPosition(math::lerp(slider.localPosition(), pos, std::min(1.0f, Time::deltaTime() * kSlideRate)));
}

void Upgradepage::Purchasegunnow() {
    shop::Buyitem(*this, Gunsunlocked, Gunindexvalue, Bikescosts, Notenoughcash, [this](int i) {
        Unlockbikenow(i);
        CheckGuns();
    });
    // Needed after a refused buy too, when the callback did not run. The cash label must come
    // after Buyitem, which takes the price last.
    CheckGuns();
    CheckCashfunc();
    if (UpgradeweaponPopuponj && UpgradeweaponPopuponj->activeSelf()) CloseUpgradeWeaponPopup();
    Menupage::Playbuttonsound();
}

void Upgradepage::Unlockbikenow(int indexvalue) { Markowned(Gunsunlocked, indexvalue); }

void Upgradepage::CloseUpgradeWeaponPopup() {
    if (UpgradeweaponPopuponj) UpgradeweaponPopuponj->setActive(false);
    if (Upgradecamera) Upgradecamera->setActive(false);
}

void Upgradepage::Playbuttonclicked() {
    UpgradeDown();
    // The page to open is looked up when the timer fires, and nothing opens if there is none by
    // then.
    invoke("VehicleUpgradeup", kNextPageDelay, [] {
        if (Vehicleupgradepage::Obj) Vehicleupgradepage::Obj->VehicleUpgradeup();
    });
    Menupage::Playbuttonsound();
}

void Upgradepage::Backbuttonclicked() {
    UpgradeDown();
    invoke("CharacterUpgradeup", kNextPageDelay, [] {
        if (Characterupgrade::Obj) Characterupgrade::Obj->CharacterUpgradeup();
    });
    Menupage::Playbuttonsound();
}

void Upgradepage::ShowMenunow() {
    UpgradeDown();
    invoke("Menupageup", kNextPageDelay, [] {
        if (Menupage::Obj) Menupage::Obj->Menupageup();
    });
    Menupage::Playbuttonsound();
}

}  // namespace kestrel
