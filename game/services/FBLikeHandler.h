#pragma once
// A single social button: a click likes the makers' Facebook page and pays RewardCoins.
#include "game/services/SocialButtonHandler.h"

namespace kestrel {

class FBLikeHandler : public SocialButtonHandler {
public:
    void OnClick() override;
};

}  // namespace kestrel
