#pragma once
// A single social button: a click shares the game and pays RewardCoins.
#include "game/services/SocialButtonHandler.h"

namespace kestrel {

class FBShareHandler : public SocialButtonHandler {
public:
    void OnClick() override;
};

}  // namespace kestrel
