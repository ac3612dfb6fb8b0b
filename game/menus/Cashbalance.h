#pragma once
// The menu's header: keeps the saved cash balance and the player's name in view on every page,
// up to date the frame after a purchase or a reward.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace kestrel {

class Cashbalance : public engine::Component {
public:
    engine::Ref<engine::Text> Cashtext;
    engine::Ref<engine::Text> Nametext;

    void Update() override;

    /// A balance as the header shows it, thousands apart: 1250000 -> "1,250,000".
    static std::string Formatcash(int cash);
};

}  // namespace kestrel
