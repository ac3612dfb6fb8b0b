/*
 * Runs the character shop page: it opens and hides it, steps the character on show, sells locked
 * ones and hands over to the weapon page or back to the mission list. The two static indices drive
 * everything: Switchcharacter moves them, CheckCharacters brings buttons, price and arrows in
 * line, and Enablecharacternow fills the labels and parks the models not involved. Setplayernow
 * completes a switch half a second later and frees the arrows again. Pages are opened through
 * their Obj pointer by delayed calls, so each transition is a named invoke.
 */
#include "game/menus/Characterupgrade.h"

#include "game/match/UIcontrol.h"
#include "game/menus/Menupage.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Shopitems.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"

namespace kestrel {

using namespace engine;

void Characterupgrade::Awake() {
    publish();
    Upgradepage::Repairflags(Upgradepage::Charactersunlocked);
    // Both indices are static and outlive the page, so they go through Itemindex with this scene's
    // count before a model or label is looked up by them.
    Characterindexindexvalue = Upgradepage::Itemindex(Characterindexindexvalue, Count());
    Previouscharacterindexvalue = Upgradepage::Itemindex(Previouscharacterindexvalue, Count());
    Enablecharacternow();
    gameObject().setActive(false);
}

// The shorter of the two lists counts: 5 prices and 4 records give 4, so an index below it is
// valid in both. Allcharacters is left out, which is why Model checks its own range.
int Characterupgrade::Count() const { return int(std::min({Characterscost.size(), Upgradecharacters.size()})); }

// Null for an index outside the list or an unset entry; callers test the result instead of
// checking the range themselves.
CheckUpgradecharacteranims* Characterupgrade::Model(int index) const {
    return index >= 0 && std::size_t(index) < Allcharacters.size() ? Allcharacters[std::size_t(index)].get() : nullptr;
}

void Characterupgrade::CharacterUpgradeup() {
    Upgradepage::Repairflags(Upgradepage::Charactersunlocked);
    Characterindexindexvalue = Upgradepage::Itemindex(Characterindexindexvalue, Count());
    if (Characterupgradeset) Characterupgradeset->setActive(true);
    gameObject().setActive(true);
    // A hide still pending from CharacterUpgradeDown would switch the reopened page off up to 0.15
    // s later.
    cancelInvoke("Disablenow");
    if (Setanim) Setanim->setTrigger("Setin");
    CheckCharacters();
    CheckCashfunc();
    shop::Itembackground(false, {});
    shop::Menumusic(true);
    if (Lightparticle) Lightparticle->setActive(true);
    if (AdManager::instance) AdManager::instance->RunActions(PageType::Characters, UIcontrol::Levelselected, 0);
}

void Characterupgrade::CharacterUpgradeDown() {
    if (Setanim) Setanim->setTrigger("Setout");
    // The name matters: CharacterUpgradeup cancels this call by it.
    invoke("Disablenow", kHideDelay, [this] {
        gameObject().setActive(false);
        // Its camera would go on drawing behind the pages that follow.
        if (Characterupgradeset) Characterupgradeset->setActive(false);
    });
}

void Characterupgrade::CheckCharacters() {
    const int count = Count();
    // With either list empty there is no price to read, and Characterscost[i] below would be out
    // of range.
    if (count == 0) return;
    const int i = Upgradepage::Itemindex(Characterindexindexvalue, count);
    shop::Showbuyorplay(Upgradepage::Charactersunlocked, i, Characterscost[std::size_t(i)], Buytbutton, Playbutton,
                        _Pricetext);
    col = shop::Dimarrows(Previousbutton, Nextbutton, i, count);
    Enablecharacternow();
}

// Prepares the switch but leaves the old and the new model where they are, so the old one stays in
// view for its turn. With current 2 and previous 1 of five models, 0, 3 and 4 are parked at once.
void Characterupgrade::Enablecharacternow() {
    const int current = Characterindexindexvalue, previous = Previouscharacterindexvalue;
    for (int i = 0; i < int(Allcharacters.size()); ++i) {
        if (i == current || i == previous) continue;
        if (CheckUpgradecharacteranims* model = Model(i)) model->Setposition(kParkedX);
    }
    // At most one Setplayernow is pending. A call during a switch, as from a purchase, starts the
    // half second anew.
    cancelInvoke("Setplayernow");
    invoke("Setplayernow", kSwitchSeconds, [this] { Setplayernow(); });
    if (current >= 0 && std::size_t(current) < Upgradecharacters.size()) {
        const Characterrecord& c = Upgradecharacters[std::size_t(current)];
        if (Charactername) Charactername->text = c.NameofCharacter;
        if (Characterspeed) Characterspeed->text = std::to_string(c.Powervalue);
        if (Characterstrenth) Characterstrenth->text = std::to_string(c.Strength);
    }
}

void Characterupgrade::Setplayernow() {
    // Equal indices mean no switch has happened, and the previous model is then the one on show.
    if (Previouscharacterindexvalue != Characterindexindexvalue) {
        if (CheckUpgradecharacteranims* old = Model(Previouscharacterindexvalue)) old->Setposition(kParkedX);
    }
    // Cleared before the model is looked up, so a character without a model does not leave the
    // arrows blocked.
    buttonclicked = false;
    CheckUpgradecharacteranims* model = Model(Characterindexindexvalue);
    if (!model) return;
    model->Setposition(kShownX);
    // The delayed call holds a Ref and tests it when it runs, since the model may be gone by then.
    Ref<CheckUpgradecharacteranims> shown = model;
    model->invoke("Playdefaultanim", kIdleDelay, [shown] {
        if (shown) shown->Playdefaultanim();
    });
}

void Characterupgrade::CheckCashfunc() { shop::Showcash(Availablecahtext); }

void Characterupgrade::Switchcharacter(int step) {
    if (!buttonclicked) {
        const int index = Characterindexindexvalue;
        if (shop::Canstep(index, step, int(Characterscost.size()))) {
            // The old index is kept before the new one is set: from 1 with step +1, previous
            // becomes 1 and current 2. Enablecharacternow and Setplayernow rely on the pair.
            Previouscharacterindexvalue = index;
            Characterindexindexvalue = index + step;
            for (int i : {int(Previouscharacterindexvalue), int(Characterindexindexvalue)}) {
                CheckUpgradecharacteranims* model = Model(i);
                if (model && model->Playernaim) model->Playernaim->setTrigger(CheckUpgradecharacteranims::kTurnTrigger);
            }
            // Ignores further arrow taps until Setplayernow clears it, so the previous index still
            // names the model that has to leave.
            buttonclicked = true;
            if (Effectobj) {
                Effectobj->setActive(false);  // shown again: its effect starts over
                Effectobj->setActive(true);
            }
            if (Rotateeffectsource) Rotateeffectsource->play();
        }
        CheckCharacters();
    }
    // The click sounds for an ignored tap too, and at either end of the list.
    Menupage::Playbuttonsound();
}

void Characterupgrade::Nextbuttonclicked() { Switchcharacter(+1); }
void Characterupgrade::Prevbuttonclicked() { Switchcharacter(-1); }

void Characterupgrade::Purchasegunnow() {
    // The callback marks the character as owned and swaps the buttons. The refreshes after the
    // call run whether or not the callback did.
    shop::Buyitem(*this, Upgradepage::Charactersunlocked, Characterindexindexvalue, Characterscost, Notenoughcash,
                  [this](int i) {
                      Unlockcharactersnow(i);
                      CheckCharacters();
                  });
    CheckCharacters();
    CheckCashfunc();
    Menupage::Playbuttonsound();
}

void Characterupgrade::Unlockcharactersnow(int indexvalue) {
    Upgradepage::Markowned(Upgradepage::Charactersunlocked, indexvalue);
}

void Characterupgrade::Playbuttonclicked() {
    CharacterUpgradeDown();
    // The weapon page is asked for 0.5 s after the tap, when this page has been hidden since 0.15
    // s.
    invoke("Upgradeup", kNextPageDelay, [] {
        if (Upgradepage::Obj) Upgradepage::Obj->Upgradeup();
    });
    Menupage::Playbuttonsound();
}

void Characterupgrade::Backbuttonclicked() {
    CharacterUpgradeDown();
    Menupage::Playbuttonsound();
    invoke("Missionselectionup", kBackDelay, [] {
        if (Missionselectionpage::Obj) Missionselectionpage::Obj->Missionselectionup();
    });
}

}  // namespace kestrel
