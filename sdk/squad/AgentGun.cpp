/*
 * Turns an aim point that lasts one frame into timed bursts. Update runs down a single wait shared
 * by both kinds of pause, uses up the aim and, once the wait is over and the point in range, fires
 * through the game's callbacks.
 */
#include "sdk/squad/AgentGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace kestrel::sdk::squad {

void AgentGun::Update() {
    wait_ -= engine::Time::deltaTime();
    if (!aim_) {
        // Losing the aim restarts the burst count, but the wait already running still has to pass.
        inBurst_ = 0;
        return;
    }
    const engine::Vec3 point = *aim_;
    aim_.reset();  // aimed afresh every frame by the behaviour
    if (wait_ > 0.0f) return;
    const engine::Transform& from = bulletSpawnPoint ? *bulletSpawnPoint : transform();
    if (engine::math::distance(from.position(), point) > range) return;
    shoot(point);
    if (++inBurst_ >= burstSize) {
        inBurst_ = 0;
        wait_ = pauseBetweenBursts;
    } else {
        // With the defaults (3, 0.2, 1.5) shots leave at about 0, 0.2 and 0.4 s, and the next
        // burst starts near 1.9 s.
        wait_ = pauseBetweenBurstBullets;
    }
}

void AgentGun::shoot(const engine::Vec3& point) {
    const engine::Transform& from = bulletSpawnPoint ? *bulletSpawnPoint : transform();
    const engine::Vec3 start = from.position();
    const engine::Vec3 along = engine::math::normalized(point - start);
    const engine::Quat aimed = engine::math::lookRotation(along, engine::math::kUp);
    for (int i = 0; i < projectilesPerShot; ++i) {
        const engine::Quat off = engine::math::euler(engine::Random::range(-spread, spread),
                                                     engine::Random::range(-spread, spread), 0.0f);
        if (spawnProjectile) spawnProjectile(*this, start, aimed * off);
    }
    ++shots_;
    if (onShot) onShot(*this);
}

}  // namespace kestrel::sdk::squad
