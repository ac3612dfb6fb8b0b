/*
 * Moves a projectile by sweeping a line over each frame's step, then ends the flight on a hit or
 * when its time is up. At 120 m/s and 60 frames a second, one step is 2 m.
 */
#include "sdk/squad/AgentProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace kestrel::sdk::squad {

void AgentProjectile::launch() {
    flown_ = 0.0f;
    Ishitabot = false;
}

void AgentProjectile::OnEnable() {
    flown_ = 0.0f;
}

void AgentProjectile::Update() {
    const float dt = engine::Time::deltaTime();
    flown_ += dt;
    engine::Transform& t = transform();
    const engine::Vec3 from = t.position();
    const engine::Vec3 to = from + t.forward() * (speed * dt);
    engine::RaycastHit hit;
    if (engine::Physics::linecast(from, to, hit, layerMask)) {
        t.setPosition(hit.point);
        if (onHit) onHit(*this, hit);
        finish();
        return;
    }
    t.setPosition(to);
    if (flown_ >= lifetime) finish();
}

void AgentProjectile::finish() {
    // onHit may already have deactivated the object; this keeps it from being finished twice.
    if (!gameObject().activeSelf()) return;
    if (onFinished) {
        onFinished(*this);
    } else {
        gameObject().setActive(false);
    }
}

}  // namespace kestrel::sdk::squad
