/*
 * Runs the welcome pop-up from Open to the claim, then hands control back to start-up. Open
 * readies the claim button and shows the amount; claimBtnClick settles the gift in RewardLedger
 * and calls Close, which asks AdManager to load the first scene.
 */
#include "game/services/WelcomeGiftPage.h"

#include "engine/core/Log.h"
#include "game/services/AdManager.h"
#include "game/services/CallbacksController.h"
#include "game/services/PopUpMotion.h"
#include "game/services/RewardLedger.h"

#include <fmt/format.h>

namespace kestrel {

using namespace engine;

void WelcomeGiftPage::Awake() {
    instance = this;
    gameObject().setActive(false);
}

void WelcomeGiftPage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool WelcomeGiftPage::isOpen() const { return gameObject().activeSelf(); }

void WelcomeGiftPage::Open() {
    Log::error("----------- welcomegift open");
    gameObject().setActive(true);
    // Undoes the disabling done by an earlier claim, so a reopened page can be claimed.
    if (Button* claim = ClaimBtn.get()) claim->interactable = true;
    if (Text* desc = Desc.get(); desc && AdManager::instance)
        desc->text = fmt::format("{} coins to start you off", AdManager::instance->WelcomeGiftReward);
    popUpEntrance(PopUp.get());
}

void WelcomeGiftPage::claimBtnClick() {
    if (Button* claim = ClaimBtn.get()) {
        // A second click arriving before the page is gone stops here, so the gift is settled once
        // per opening.
        if (!claim->interactable) return;
        claim->interactable = false;
    }
    // The gift was put in the ledger when it was offered: paying strikes it, in one transaction.
    if (AdManager* ads = AdManager::instance) RewardLedger::settle(ads->WelcomeGiftReward, RewardDescType::WelcomeGift);
    Close();
}

// Closing also moves the game on: whoever calls this starts LoadFirstScene, claimed or not.
void WelcomeGiftPage::Close() {
    gameObject().setActive(false);
    if (AdManager::instance) AdManager::instance->LoadFirstScene();
}

}  // namespace kestrel
