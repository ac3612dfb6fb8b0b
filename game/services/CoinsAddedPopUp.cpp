/*
 * Runs one reusable panel: it hides itself on creation, and each Open activates it, fills in its
 * texts and plays the entrance. Its extra-video offer pays through CallbacksController as
 * WatchVideoAgain, which credits coins without calling Open, and then closes the panel.
 */
#include "game/services/CoinsAddedPopUp.h"

#include "engine/core/Object.h"
#include "game/services/AdManager.h"
#include "game/services/CallbacksController.h"
#include "game/services/PopUpMotion.h"

#include <fmt/format.h>

namespace kestrel {

using namespace engine;

void CoinsAddedPopUp::Awake() {
    // Set before hiding, so AddCoins can still reach the inactive pop-up and open it.
    instance = this;
    gameObject().setActive(false);
}

void CoinsAddedPopUp::OnDestroy() {
    // Clears the pointer only if it is still this one, so a newer pop-up stays registered.
    if (instance == this) instance = nullptr;
}

bool CoinsAddedPopUp::isOpen() const { return gameObject().activeSelf(); }

void CoinsAddedPopUp::Open(int coins, RewardDescType type) {
    gameObject().setActive(true);
    if (Text* desc = Desc.get()) {
        switch (type) {
            case RewardDescType::WatchVideo: desc->text = "Thank you for Watching!"; break;
            case RewardDescType::Sharing: desc->text = "Thank you for Sharing!"; break;
            case RewardDescType::Rating: desc->text = "Thank you for Rating!"; break;
            case RewardDescType::Notification:
            case RewardDescType::Other: desc->text.clear(); break;
            case RewardDescType::WelcomeGift: break;
        }
    }
    // With coins = 50 the line reads "Your reward 50 Coins".
    if (Text* amount = RewardDesc.get()) amount->text = fmt::format("Your reward {} Coins", coins);
    popUpEntrance(PopUp.get());
    growCloseButton(CloseBtn.get());
}

void CoinsAddedPopUp::WatchVideoClick() {
    AdManager* ads = AdManager::instance;
    if (!ads) return;
    // The result may arrive after this pop-up is gone, so the callback holds a Ref and tests it
    // before closing.
    Ref<CoinsAddedPopUp> self(this);
    ads->ShowRewardVideoWithCallback([self](bool rewarded) {
        AdManager* manager = AdManager::instance;
        if (!rewarded || !manager) return;
        const int coins = manager->RewardToWatchAnotherVideo;
        if (CallbacksController* callbacks = CallbacksController::instance)
            callbacks->AddCoins(coins, RewardDescType::WatchVideo, RewardType::WatchVideoAgain);
        manager->ShowToast(fmt::format("{} coins added successfully", coins));
        if (CoinsAddedPopUp* popUp = self.get()) popUp->Close();
    });
}

void CoinsAddedPopUp::Close() { gameObject().setActive(false); }

}  // namespace kestrel
