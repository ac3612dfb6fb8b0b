#pragma once
// What the single social buttons share: the reward they pay, and the click handler each attaches
// to the button on its object at its start.
#include "engine/core/Component.h"

namespace kestrel {

class SocialButtonHandler : public engine::Component {
public:
    int RewardCoins = 0;

    /// Attaches the click handler to the button on this object.
    void Start() override;
    virtual void OnClick() = 0;
};

}  // namespace kestrel
