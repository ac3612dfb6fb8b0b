#pragma once
// The damage of a grenade's explosion, on the pooled explosion effect: a moment after each
// showing it hurts the player when close enough (the thrower's own grenade too) and every living
// bot whose neck-and-head box lies within reach, crediting the player when the grenade was theirs.
#include "engine/core/Component.h"

namespace kestrel {

class Checkexplosion : public engine::Component {
public:
    static constexpr float kCheckDelay = 0.01f;   // seconds after the effect is shown
    static constexpr float kPlayerReach = 11.0f;  // the player is hurt strictly nearer than this
    static constexpr float kBotReach = 10.0f;     // radius of the sphere a bot's head box must touch
    static constexpr int kDamage = 20;

    /// The grenade was the player's: bot eliminations count as the player's.
    bool Playerthrown = false;
    /// Distance to the player at the last check.
    float dist = 0.0f;

    /// Schedules the check; a showing restarts it, so a reused effect checks once per showing.
    void OnEnable() override;

    void CheckPlayer();
};

}  // namespace kestrel
