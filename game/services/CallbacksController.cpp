/*
 * Turns a finished rewarded video into its payment, chosen by the scheduler's VideoRewardType;
 * coin payments go through AddCoins, which credits the cash before it opens the pop-up.
 */
#include "game/services/CallbacksController.h"

#include "engine/core/Log.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"
#include "game/services/CoinsAddedPopUp.h"

namespace kestrel {

using namespace engine;

void CallbacksController::VideoRewardCallback(bool isRewarded) {
    if (!isRewarded) return;
    AdManager* ads = AdManager::instance;
    if (!ads) return;
    switch (ads->VideoRewardType) {
        case RewardType::Resume: Log::info("----- Resume Game play"); break;
        case RewardType::DoubleCoins: Log::info("----- Give Double coins as reward"); break;
        case RewardType::Coins:
            Log::info("------ Give coins as reward");
            // The amount is read when the result arrives, so VideoRewardCoins must stay unchanged
            // while the video plays.
            AddCoins(ads->VideoRewardCoins, RewardDescType::WatchVideo, RewardType::Coins);
            break;
        case RewardType::WelcomeGift:
        case RewardType::WatchVideoAgain: break;
    }
}

void CallbacksController::AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType) {
    Upgradepage::Addcash(coins);
    // The cash is already credited here. WatchVideoAgain comes from the coins-added pop-up itself,
    // which would otherwise open again.
    if (rewardType == RewardType::WelcomeGift || rewardType == RewardType::WatchVideoAgain) return;
    if (CoinsAddedPopUp::instance) CoinsAddedPopUp::instance->Open(coins, rewardDescType);
}

}  // namespace kestrel
