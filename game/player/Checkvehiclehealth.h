#pragma once
// The player's car's health and its bumper: bots' shots wear the health down (the HUD's bar shows
// it while the player drives), a destroyed car puts the driver out and stays parked for the rest
// of the match, and a car that runs into a living bot hurts it by its speed, as the player's hit.
// It also keeps the car out of the ground: a car that has fallen through the world or lies on its
// roof is put back on its wheels where it last stood well, or at the nearest station.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/OneInstance.h"

namespace kestrel::sdk::car {
class CarController;
}

namespace kestrel {

class AIplayertargetscript;

class Checkvehiclehealth : public OneInstance<Checkvehiclehealth> {
public:
    // ---- Tuning ------------------------------------------------------------------------------
    /// Tilted further than this from upright (degrees) for kOverturnedSeconds, the car is lying
    /// on its side or roof and is put back on its wheels.
    static constexpr float kOverturnedAngle = 70.0f;
    static constexpr float kOverturnedSeconds = 2.0f;
    /// This far below where it last stood well (units), the car has fallen through the world.
    static constexpr float kFallenBelow = 25.0f;
    /// A good place to put the car back: this near upright (degrees), on (nearly) all its wheels.
    static constexpr float kUprightAngle = 30.0f;
    /// A car nobody drives that has stood still (below kRestSpeed, units per second) this long
    /// (seconds) is held there as a kinematic body: the player on foot, whose capsule passes
    /// moving bodies, walks up against it instead of into it. The driver's door lets it go.
    static constexpr float kRestSpeed = 0.05f;
    static constexpr float kRestSeconds = 0.5f;

    // ---- Scene references --------------------------------------------------------------------
    /// The car's boarding trigger; its position is the driver's seat.
    engine::Ref<engine::GameObject> Triggerobj;
    /// What bots target while the player drives (registered only then).
    engine::Ref<AIplayertargetscript> _AIplayertargetscript;

    // ---- Scene values ------------------------------------------------------------------------
    int Healthvalue = 100;
    /// Hidden at creation, parked until the player calls it.
    bool Parkedatstart = false;

    // ---- Working state -----------------------------------------------------------------------
    bool IsDead = false;
    /// The car's own body, taken at creation: its speed hurts what it runs into.
    engine::Ref<engine::Rigidbody> _Vehiclebody;
    /// Health at creation: the HUD's bar shows the share of it that is left.
    int Initialhealthvalue = 100;

    // ---- Engine hooks ------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    /// A living bot's hit box touched by the car: damage by the car's speed, rounded up.
    void OnTriggerEnter(engine::Collider& other) override;

    // ---- Operations --------------------------------------------------------------------------
    /// A hit on the car. Ignored once it is destroyed.
    void CheckPlayervehiclehealth(int damage);
    /// Puts the car back on its wheels, at rest, where it last stood on them (or, never having
    /// stood on them since it was shown, at the nearest station). The watch in FixedUpdate calls it.
    void Recovervehicle();

private:
    engine::Ref<sdk::car::CarController> car_;
    engine::Vec3 lastGood_{0.0f};
    float lastGoodYaw_ = 0.0f;
    bool haveGood_ = false;
    float overturned_ = 0.0f;  // seconds it has lain on its side or roof
    float resting_ = 0.0f;     // seconds it has stood still with nobody at the wheel
};

}  // namespace kestrel
