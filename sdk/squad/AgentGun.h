#pragma once
// Squad-AI stand-in (see Squad.h): an agent's gun. It fires bursts at the point the behaviour aims
// it at: each bullet of a burst a pause after the last, a longer rest between bursts, a little
// spread. Where the projectiles come from is the game's (spawnProjectile); the settings with the
// game's own names are the ones the game reads and writes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

#include <functional>
#include <optional>

namespace kestrel::sdk::squad {

class AgentGun final : public engine::Component {
  public:
    /// The agent fights for the AI side (its shots do not hurt AI-side hit boxes).
    bool IsAITeam = false;
    /// Damage carried by each projectile.
    float Applydamagevalue = 5.0f;
    float Applydamagetoplayer = 1.0f;
    /// Slot of the shared object pool the projectiles come from.
    int Bullettypevalue = 0;
    /// The game's settings component of this agent. The package cannot name game types, so the
    /// game casts it back.
    engine::Ref<engine::Component> AIpropertiesref;
    engine::Ref<engine::Transform> grenadeSpawnPoint;
    /// Where projectiles leave (the gun's own object without one).
    engine::Ref<engine::Transform> bulletSpawnPoint;

    int burstSize = 3;
    /// Seconds between the bullets of a burst.
    float pauseBetweenBurstBullets = 0.2f;
    /// Seconds between bursts.
    float pauseBetweenBursts = 1.5f;
    /// Spread of each bullet, degrees either way.
    float spread = 2.0f;
    /// Farther than this, the gun does not fire.
    float range = 80.0f;
    /// Projectiles of one shot (a shotgun's several).
    int projectilesPerShot = 1;

    /// Places one projectile of a shot: at the spawn point, turned as given. The game takes it
    /// from its pool and gives it its damage and side.
    std::function<void(AgentGun&, const engine::Vec3& at, const engine::Quat& rotation)> spawnProjectile;
    /// After each shot's projectiles (sound, firing animation, muzzle flash).
    std::function<void(AgentGun&)> onShot;

    /// Aims at a point for this frame; nothing aimed at, the gun holds fire.
    void aimAt(const engine::Vec3& point) { aim_ = point; }
    void holdFire() { aim_.reset(); }
    /// Shots fired so far.
    int shotsFired() const { return shots_; }

    void Update() override;

  private:
    void shoot(const engine::Vec3& point);

    std::optional<engine::Vec3> aim_;
    float wait_ = 0.0f;
    int inBurst_ = 0;
    int shots_ = 0;
};

}  // namespace kestrel::sdk::squad
