#pragma once
// One of a ground bot's eleven hit boxes (a ragdoll bone tagged "HitBox"): hits on it reach the
// bot's health, scaled by the bone's multiplier, and turn the bot on its attacker.
#include "engine/core/GameObject.h"

namespace kestrel {

class AIplayerhealthscript;
class AIplayermovementcontroller;
class AIplayertargetscript;

class AIplayerhitbox : public engine::Component {
public:
    engine::Ref<AIplayerhealthscript> _Healthscript;
    int Healthmultiplier = 1;

    /// One hit on this bone. True when it damaged the bot: a dead bot's ragdoll takes none.
    bool Applydamage(int Damagevalue, bool Shotbyplayer, bool Damagebygrenade, AIplayertargetscript* Thisplayershotme);
    /// The bot this bone belongs to, if any.
    AIplayermovementcontroller* bot() const;
};

}  // namespace kestrel
