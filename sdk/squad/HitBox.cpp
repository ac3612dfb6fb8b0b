/*
 * Passes a hit on to the agent's health, scaled: 20 damage with damageMultiplier 10 arrives as
 * 200.
 */
#include "sdk/squad/HitBox.h"

namespace kestrel::sdk::squad {

void HitBox::ApplyDamage(float damage, float /*force*/, const engine::Vec3& /*dir*/, bool ShotbyMainplayer) {
    if (AgentHealth* health = healthComponent.get())
        health->takeDamage(damage * damageMultiplier, ShotbyMainplayer);
}

}  // namespace kestrel::sdk::squad
