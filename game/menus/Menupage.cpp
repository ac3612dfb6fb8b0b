/*
 * Runs the main menu and the background, music and click sound that other pages borrow from it.
 * Start puts the shared pieces in their opening state and, after a match, goes straight on to the
 * mission list. Leaving for another page takes two delayed calls: MenupageDown schedules this
 * page's hide, and a second one opens the next page through its Obj pointer.
 */
#include "game/menus/Menupage.h"

#include "engine/core/Log.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Settingspage.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"

namespace kestrel {

using namespace engine;

void Menupage::Awake() {
    publish();
    Upgradepage::Initializedata();
}

void Menupage::Start() {
    if (GameObject* set = Menuset.get()) set->setActive(true);
    if (Image* bg = Bgimage.get()) bg->sprite = Normlabg;
    // The first entry of a run only sets the flag. Later entries move on if a mission was chosen
    // before, and otherwise stay on the menu.
    if (!Isstarted) {
        Isstarted = true;
    } else if (IsFromChallengespage) {
        // Back from a match: straight on to the mission selection.
        ShowChallengespage();
    }
    for (AudioSource* music : {AudiosourceMenu.get(), Selectionaudiosource.get()}) {
        if (music) music->play();
    }
    if (GameObject* loading = Loadingset.get()) loading->setActive(false);
    // Both loops have been started; the mute flags alone decide that the menu's is the one heard.
    if (AudioSource* music = AudiosourceMenu.get()) music->mute = false;
    if (AudioSource* music = Selectionaudiosource.get()) music->mute = true;
    if (AdManager* ads = AdManager::instance) ads->RunActions(PageType::Menu, 1, 0);
}

void Menupage::Menupageup() {
    // A page sent out less than its delay ago would otherwise vanish under the player.
    cancelInvoke("Disablenow");
    gameObject().setActive(true);
    if (Animator* anim = Setanim.get()) anim->setTrigger("Setin");
    Showbackground(true, Normlabg);
    BganimStatus(true, Colorvalue);
    Log::info("----- MenuPageUp");
    if (AdManager* ads = AdManager::instance) ads->RunActions(PageType::Menu, 1, 0);
}

void Menupage::MenupageDown() {
    if (Animator* anim = Setanim.get()) anim->setTrigger("Setout");
    invoke("Disablenow", kPageOutDelay, [this] { Disablenow(); });
}

void Menupage::ShowChallengespage() {
    MenupageDown();
    // The mission list comes in after 0.15 s while this page, hidden only after kPageOutDelay, is
    // still playing its way out.
    invoke("Missionselectionup", 0.15f, [] {
        if (Missionselectionpage* page = Missionselectionpage::Obj) page->Missionselectionup();
    });
    Playbuttonsound();
}

void Menupage::ShowUpgradenow() {
    MenupageDown();
    invoke("Upgradeup", 0.5f, [] {
        if (Upgradepage* page = Upgradepage::Obj) page->Upgradeup();
    });
}

void Menupage::ShowSettingsnow() {
    // MenupageDown is not called here, so the menu stays active beneath the overlay.
    invoke("Settingsup", 0.0f, [] {
        if (Settingspage* page = Settingspage::Obj) page->Settingsup();
    });
    Playbuttonsound();
}

void Menupage::Showleaderboard() {
    Playbuttonsound();
    if (AdManager* ads = AdManager::instance) ads->ShowLeaderBoards();
}

void Menupage::Showachievements() {
    Playbuttonsound();
    if (AdManager* ads = AdManager::instance) ads->ShowAchievements();
}

void Menupage::Showmoregames() {
    Playbuttonsound();
    AdManager* ads = AdManager::instance;
    if (!ads) return;
    // The page's address comes with the remote configuration; without it the tap says so.
    if (ads->MgLink.empty()) {
        ads->ShowToast(kNoMoreGamesMessage);
        return;
    }
    ads->ShowMoreGames();
}

void Menupage::BganimStatus(bool status, float r, float g, float b, float a) {
    Image* bg = Bganim.get();
    if (!bg) return;
    // The status switches only the animator. The tint is set either way, so false leaves a still
    // image in that colour.
    if (Animator* anim = bg->gameObject().getComponent<Animator>()) anim->setEnabled(status);
    bg->color = {r, g, b, a};
}

void Menupage::Showbackground(bool visible, const SpritePtr& picture) {
    Image* bg = Bgimage.get();
    if (!bg) return;
    bg->gameObject().setActive(visible);
    // The picture is replaced even when hiding, so whoever shows the background next has to pass
    // the one it wants.
    bg->sprite = picture;
}

void Menupage::Playbuttonsound() {
    // Static so that pages need no reference to the menu; without a menu instance the click is
    // simply silent.
    Menupage* menu = Obj;
    if (!menu) return;
    if (AudioSource* click = menu->Butttonsound.get()) click->play();
}

void Menupage::Closepopup() {
    // Shares the name used by MenupageDown, so Menupageup cancels this hide as well. No "Setout"
    // is played.
    invoke("Disablenow", kPageOutDelay, [this] { Disablenow(); });
}

void Menupage::Disablenow() { gameObject().setActive(false); }

}  // namespace kestrel
