#pragma once
// A single social button: a click likes the makers' Facebook page and pays RewardCoins.
#include "engine/core/Component.h"

namespace kestrel {

class FBLikeHandler : public engine::Component {
public:
    int RewardCoins = 0;

    /// Attaches the click handler to the button on this object.
    void Start() override;
    void OnClick();
};

}  // namespace kestrel
