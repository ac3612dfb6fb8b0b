#pragma once
// A hand grenade from the pool. Each time the pool hands it out it arms: its fuse burns for
// `delay` seconds of frame time, landed or still flying, and then it goes off once: a pooled
// explosion effect at its place (which deals the damage, see Checkexplosion), a push on the rigid
// bodies around it, and back to the pool.
#include "engine/core/GameObject.h"

#include <cstdint>

namespace kestrel {

class Grenade : public engine::Component {
public:
    /// Metres the push's apparent centre sits below the grenade, so what lies level with it is
    /// thrown up as well as away.
    static constexpr float kUpwardsModifier = 1.0f;

    /// Fuse time, seconds.
    float delay = 3.0f;
    /// Reach of the push.
    float radius = 5.0f;
    /// Strength of the push: a force over one physics step.
    float force = 500.0f;
    /// Fuse time left.
    float countdown = 0.0f;
    /// Gone off in its current use.
    bool hasExploded = false;
    /// Set by the player's throw; handed on to the explosion for the credit.
    bool Thrownbyplayer = false;
    /// The explosion effect the last explosion took from the pool.
    engine::Ref<engine::GameObject> Expolsionobj;

    /// Arms the fuse: a grenade reused from the pool goes off again.
    void OnEnable() override;
    void Update() override;

    void Explode();

private:
    // The frame it was armed in: that frame's time passed before it left the pool.
    std::int64_t armedFrame_ = -1;
};

}  // namespace kestrel
