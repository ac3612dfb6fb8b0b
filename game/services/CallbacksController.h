#pragma once
// The reward dispatcher: receives rewarded-video results that no caller waits for and pays coins
// by the scheduler's VideoRewardType, and pays every coin reward of the services layer.
#include "engine/core/Component.h"

namespace kestrel {

enum class RewardDescType;
enum class RewardType;

class CallbacksController : public engine::Component {
public:
    static inline CallbacksController* instance = nullptr;

    /// The default receiver of rewarded-video results.
    void VideoRewardCallback(bool isRewarded);
    /// Adds coins to the saved cash, then opens the coins-added pop-up (not for the welcome gift or
    /// the extra video's coins).
    void AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType);

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace kestrel
