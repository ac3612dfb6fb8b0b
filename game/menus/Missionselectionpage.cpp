/*
 * Runs the mission list: it shows which cards are open, starts the chosen mission's path to the
 * character page and offers a rewarded video for a locked card. The saved unlocks decide
 * everything, and CheckAllLevels redraws the hints from them when the page opens and after a
 * video. Cards and saved positions count from 0 while missions count from 1, so the code converts
 * between them in Isopen and Challengeclicked.
 */
#include "game/menus/Missionselectionpage.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Menupage.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"

namespace kestrel {

using namespace engine;

namespace {

// Lets an unset reference pass, so a scene may leave out a hint or a lock.
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}

// Opens mission position p after a completed video.
void unlockAfterVideo(int position, bool logLine) {
    AdManager* ads = AdManager::instance;
    if (!ads) return;
    // The page is looked up again when the video ends instead of being captured, so the unlock is
    // marked even if the page is gone. An unfinished video changes nothing.
    ads->ShowRewardVideoWithCallback([position, logLine](bool watched) {
        if (!watched) return;
        Upgradepage::Markowned(Upgradepage::Modeunlocked, position);
        if (Missionselectionpage* page = Missionselectionpage::Obj) page->CheckAllLevels();
        if (logLine) Log::info("Exists...");
    });
}

}  // namespace

// Mission 2 is looked up at position 1.
bool Missionselectionpage::Isopen(int mission) { return Upgradepage::Isowned(Upgradepage::Modeunlocked, mission - 1); }

void Missionselectionpage::Awake() {
    publish();
    // Hidden only after publishing, so other pages can still reach it through Obj to open it.
    gameObject().setActive(false);
}

void Missionselectionpage::Missionselectionup() {
    // MissionselectionDown leaves a hide pending for up to a second, which would close the
    // reopened page.
    cancelInvoke("Disablenow");
    if (Menupage* menu = Menupage::Obj) {
        menu->Showbackground(true, menu->Levelsbg);
        menu->BganimStatus(false, Colorvalue);
    }
    gameObject().setActive(true);
    if (Animator* anim = Setanim.get()) anim->setTrigger("Setin");
    CheckAllLevels();
    const int unlocked = Prefs::getInt(Upgradepage::Totalmissionsunlocked);
    // Up to 3 the scroll bar stays where it is; 7 moves it to 7 / 35 = 0.2.
    if (unlocked > 3) {
        if (Slider* bar = _scrollrectref.get()) bar->setValue(float(unlocked) / 35.0f);
    }
    startRoutine(Animatecards());
}

Routine Missionselectionpage::Animatecards() {
    // Each wait follows the one before, so the cards start at about 0.25, 0.35 and 0.45 s. The
    // array must have as many entries as Modeanim.
    const float waits[3] = {0.25f, 0.1f, 0.1f};
    for (std::size_t i = 0; i < Modeanim.size(); ++i) {
        co_await wait::seconds(waits[i]);
        if (Animator* card = Modeanim[i].get()) card->setTrigger("Animnow");
    }
}

void Missionselectionpage::MissionselectionDown() {
    if (Animator* anim = Setanim.get()) anim->setTrigger("Setout");
    invoke("Disablenow", Menupage::kPageOutDelay, [this] { Disablenow(); });
}

void Missionselectionpage::Disablenow() { gameObject().setActive(false); }

void Missionselectionpage::CheckAllLevels() {
    // Everything is hidden first, then one of three states is drawn: mission 2 locked shows its
    // hint and the third card's lock, only mission 3 locked shows the third hint, and both open
    // shows nothing.
    show(Mode2WactchVideotext, false);
    show(Mode3Watchvideotext, false);
    show(Mode3Lockobj, false);
    if (!Isopen(2)) {
        show(Mode2WactchVideotext, true);
        show(Mode3Lockobj, true);
    } else if (!Isopen(3)) {
        show(Mode3Watchvideotext, true);
    }
}

void Missionselectionpage::Challengeclicked(int Number) {
    if (Upgradepage::Isowned(Upgradepage::Modeunlocked, Number)) {
        // Card 1 selects level 2. This is set before the character page opens, because that page
        // passes Levelselected to the AdManager.
        UIcontrol::Levelselected = Number + 1;
        Menupage::IsFromChallengespage = true;
        ShowCharacterUpgradepage();
    } else {
        Log::info("Exists...");
        // A locked card does not lead on by itself: the video only opens it, and the player has to
        // tap again.
        if (Number == 1) {
            Unlockmode2();
        } else {
            UnlockMode3();
        }
    }
    Menupage::Playbuttonsound();
}

void Missionselectionpage::Unlockmode2() { unlockAfterVideo(1, true); }

void Missionselectionpage::UnlockMode3() {
    // The order of unlocking is kept here: while mission 2 is locked, the third card offers no
    // video.
    if (Isopen(2)) unlockAfterVideo(2, false);
}

void Missionselectionpage::ShowCharacterUpgradepage() {
    MissionselectionDown();
    invoke("CharacterUpgradeup", 0.5f, [] {
        if (Characterupgrade* page = Characterupgrade::Obj) page->CharacterUpgradeup();
    });
    Menupage::Playbuttonsound();
}

void Missionselectionpage::ShowUpgradepage() {
    MissionselectionDown();
    invoke("Upgradeup", 0.5f, [] {
        if (Upgradepage* page = Upgradepage::Obj) page->Upgradeup();
    });
    Menupage::Playbuttonsound();
}

void Missionselectionpage::ShowMenunow() {
    MissionselectionDown();
    invoke("Menupageup", 0.5f, [] {
        if (Menupage* menu = Menupage::Obj) menu->Menupageup();
    });
    Menupage::Playbuttonsound();
}

void Missionselectionpage::Showmodenow() { ShowMenunow(); }

}  // namespace kestrel
