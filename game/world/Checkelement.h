#pragma once
// A pickup on the island (an element): cash, grenades or a health kit. At its start it joins the
// match controller's list and the bots' item list (the bots wander from item to item, they never
// take one); the player takes it by touching its trigger, and it is gone for the rest of the match.
#include "engine/core/Component.h"

#include <cstdint>

namespace kestrel {

class UIcontrol;

class Checkelement : public engine::Component {
public:
    enum class Elementtype : std::int32_t {
        RewardCash = 0,  // only disappears
        Pickupcash = 1,
        Grenade = 2,
        Health = 3,
    };
    static constexpr int kCashPerBundle = 50;
    static constexpr int kGrenadesPerPickup = 3;
    static constexpr int kHealthkitsPerPickup = 1;

    Elementtype Currentelementtype = Elementtype::RewardCash;
    /// The match controller, taken at the start; without it a touch only removes the element.
    engine::Ref<UIcontrol> UIcontrolref;

    /// Stills its animator and registers; costs nothing per frame after that.
    void Start() override;
    /// Only the player ("Player" tag) takes it, once.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace kestrel
