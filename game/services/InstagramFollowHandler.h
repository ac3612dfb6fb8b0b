#pragma once
// A single social button: a click follows the makers on Instagram and pays RewardCoins.
#include "game/services/SocialButtonHandler.h"

namespace kestrel {

class InstagramFollowHandler : public SocialButtonHandler {
public:
    void OnClick() override;
};

}  // namespace kestrel
