#pragma once
// Car stand-in (see Car.h): the car's controller. It drives the RaycastVehicle and Rigidbody on
// its object from the driver's input (readDrivingInput) while `canControl` is set and, for
// throttle, while the engine runs. Every physics step it turns the input into:
// - steering of the steering wheels, eased at steerSpeed and limited so that the turn asks no
//   more than steerGrip of sideways acceleration at the car's speed (full lock when slow, a few
//   degrees at top speed);
// - drive force on the driven wheels: engineForce, fading out over the last 30 % of maxSpeed;
//   backwards reverseForce up to maxReverseSpeed;
// - brakes: the brake control while rolling forwards (it backs up once stopped), the throttle
//   while rolling backwards, the handbrake on the handbrake wheels, engine braking (coastBrake)
//   with no pedal, and the full brakes holding a car at rest that nobody drives;
// - air drag, downforce on the ground, and a turn back upright in the air.
// Disabled, it lets go of the wheels' drive and keeps the brakes on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "sdk/car/DrivingInput.h"

#include <vector>

namespace kestrel::sdk::car {

class CarController final : public engine::Component {
  public:
    /// The current car: published when the controller is created (Awake), cleared when that
    /// controller is destroyed.
    static inline CarController* Obj = nullptr;

    // ---- Tuning (scene values) -----------------------------------------------------------------
    /// Forward speed at which the engine gives no more force, m/s.
    float maxSpeed = 25.0f;
    float maxReverseSpeed = 7.0f;
    /// Newtons at the driven wheels in all, at full throttle.
    float engineForce = 7500.0f;
    float reverseForce = 4500.0f;
    /// Newtons of all four brakes at full pedal.
    float brakeForce = 13000.0f;
    /// Newtons of the handbrake on its wheels in all.
    float handbrakeForce = 9000.0f;
    /// Newtons of engine braking and rolling resistance with neither pedal pressed.
    float coastBrake = 900.0f;
    /// Steering lock at low speed, degrees.
    float maxSteerAngle = 34.0f;
    /// Steering at speed asks for at most this sideways acceleration, m/s².
    float steerGrip = 11.0f;
    /// How fast the wheels turn towards the wanted angle, degrees per second.
    float steerSpeed = 160.0f;
    /// Newtons per (m/s)² pressing the car down while any wheel is on the ground.
    float downforce = 3.0f;
    /// Newtons per (m/s)² against the car's motion.
    float airDrag = 0.45f;
    /// How hard the car turns back upright with every wheel off the ground, 1/s².
    float airUpright = 6.0f;
    /// Wheel indices of the RaycastVehicle (the car builder fills them: front steers, rear drives).
    std::vector<int> steeringWheels{0, 1};
    std::vector<int> drivenWheels{2, 3};
    std::vector<int> handbrakeWheels{2, 3};
    /// Meshes placed at the wheels' poses after each frame (one per wheel, in wheel order; may be absent).
    std::vector<engine::Ref<engine::Transform>> wheelMeshes;

    /// Gives (true) or takes (false) the driver's input. Off at first.
    bool canControl = false;

    // ---- Hooks ---------------------------------------------------------------------------------
    /// Publishes Obj and finds the body and the wheels.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    /// Puts the wheel meshes at the wheels.
    void LateUpdate() override;

    // ---- Operations ----------------------------------------------------------------------------
    /// Starts the engine: throttle drives the wheels again.
    void StartEngine();
    /// Stops the engine: no drive force from the next physics step on (brakes still work).
    void KillEngine();
    bool engineRunning() const { return engineRunning_; }

    /// Puts the car on its wheels, at rest, heading `yaw` degrees: dropped its ride height above
    /// the first ground a ray finds going down from 3 m over `position` (within 50 m), or with
    /// its origin at `position` when there is none.
    void placeUpright(const engine::Vec3& position, float yaw);
    /// As above, keeping the car's heading.
    void placeUpright(const engine::Vec3& position);

    engine::Rigidbody* rigidbody() const { return body_.get(); }
    engine::RaycastVehicle* vehicle() const { return vehicle_.get(); }
    /// Speed along the car's forward, m/s (negative: backing up).
    float forwardSpeed() const;
    /// Input as the controller used it in the last step (zero without control).
    const DrivingInput& input() const { return input_; }
    /// Throttle the engine gave in the last step, 0..1 (for its sound).
    float engineLoad() const { return load_; }
    /// How hard the tyres slide, 0 (gripping) .. 1, as of the last step.
    float skid() const { return skid_; }
    /// Origin above the ground at rest, metres (from the wheels' settings, ignoring the sag).
    float rideHeight() const { return rideHeight_; }

  private:
    bool has(const std::vector<int>& wheels, int index) const;
    float steerLimit(float speed) const;

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::RaycastVehicle> vehicle_;
    bool engineRunning_ = false;
    DrivingInput input_;
    float steerAngle_ = 0.0f;  // applied to the steering wheels, degrees
    float load_ = 0.0f;
    float skid_ = 0.0f;
    float wheelBase_ = 2.6f;  // front to rear axle, metres: what the steering limit turns about
    float rideHeight_ = 0.0f;
};

}  // namespace kestrel::sdk::car
