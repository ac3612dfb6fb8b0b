/*
 * Passes a hit on one bone to the bot's health script, scaled by the bone's multiplier, and then
 * hands the shooter to the bot's target script.
 */
#include "game/bots/AIplayerhitbox.h"

#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"

namespace kestrel {

using namespace engine;

// The bot is reached through the health script, so the result is null when either link is empty.
AIplayermovementcontroller* AIplayerhitbox::bot() const {
    const AIplayerhealthscript* health = _Healthscript.get();
    return health ? health->_AIplayermovementref.get() : nullptr;
}

bool AIplayerhitbox::Applydamage(int Damagevalue, bool Shotbyplayer, bool Damagebygrenade,
                                 AIplayertargetscript* Thisplayershotme) {
    AIplayerhealthscript* health = _Healthscript.get();
    if (!health) return false;
    // With a multiplier of 3, a hit of 20 costs 60 health.
    const bool damaged =
        health->CheckHealth(Damagevalue * Healthmultiplier, Shotbyplayer, Damagebygrenade, Thisplayershotme);
    // Even a refused hit makes the bot turn on its attacker.
    if (AIplayermovementcontroller* owner = bot()) {
        if (AIplayertargetscript* tracker = owner->_AIplayertargetscript.get()) tracker->Settarget(Thisplayershotme);
    }
    return damaged;
}

}  // namespace kestrel
