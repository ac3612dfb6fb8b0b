#pragma once
// Wheels for the Rigidbody on this object, on Bullet's raycast vehicle. A wheel is a ray from
// its suspension mount down the body's -Y: a spring and a damper hold the body up over the point
// the ray meets, and the tyre there grips sideways, drives and brakes along the wheel, all of it
// within a friction circle of the wheel's load. There are no wheel bodies: a car is one rigid
// body and a few rays, which is cheap and rides over kerbs and terrain without snagging.
//
// The wheels act while the body is in the world and dynamic: inside every physics step, as part
// of Bullet's own step. Controls (steering, drive force, brakes) are read at the start of each
// step; what the wheels did (contact, suspension, load, slip, spin, pose) is copied into
// wheel(i) after it, for code to read between steps. Nothing calls back out of the step.
//
// Rays meet solid colliders on the layers of wheelLayerMask that the body's own layer collides
// with (the layer-collision matrix counts), never triggers and never the body's own colliders.
//
// Conventions: wheels hang along the object's -Y and roll along its +Z; steering is in degrees,
// positive turning the wheel towards +X (right), as yaw does.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

#include <memory>
#include <vector>

namespace kestrel::engine {

class Collider;
namespace detail {
struct VehicleBinding;
struct PhysicsAccess;
}  // namespace detail

/// How one wheel is mounted and sprung. Spring and damper rates are per kilogram of the body, so
/// a heavier car of the same build rides the same.
struct WheelSettings {
    /// Where the suspension is mounted, in the object's local space (scaled with it).
    Vec3 mount{0.0f};
    /// Metres.
    float radius = 0.35f;
    /// Mount to wheel centre with the spring unloaded, metres. The ray reaches a radius beyond it
    /// and no further: a wheel never hangs lower, and leaves the ground once the body rises
    /// that high (so the weight's sag is all the droop a wheel has).
    float restLength = 0.35f;
    /// How far the spring can shorten from rest before the suspension stops it, metres.
    float travel = 0.25f;
    /// Spring rate, (N/m) per kg of the body: four wheels of rate k settle g / (4 k) below rest.
    float stiffness = 30.0f;
    /// Damping while the spring shortens and while it lengthens, (N·s/m) per kg.
    float compressionDamping = 2.0f;
    float reboundDamping = 3.0f;
    /// Grip: the most force the tyre gives, as a multiple of its load (drive and sideways forces
    /// share it, drive counting half).
    float friction = 1.8f;
    /// Where sideways grip pushes the body: 0 through the centre of mass (no roll at all), 1 at
    /// the ground (all the roll a real car has).
    float rollInfluence = 0.1f;
    /// The most the spring pushes, newtons.
    float maxSuspensionForce = 100000.0f;
};

/// What a wheel did in the last physics step (copied after the step).
struct WheelState {
    /// The ray met the ground within the wheel's reach.
    bool grounded = false;
    Vec3 contactPoint{0.0f};
    Vec3 contactNormal{0.0f, 1.0f, 0.0f};
    /// The collider under the wheel, while grounded.
    Ref<Collider> ground;
    /// Mount to wheel centre, metres (the rest length while in the air).
    float suspensionLength = 0.0f;
    /// How far the spring is shortened from rest, metres (negative: longer than rest).
    float compression = 0.0f;
    /// The spring's push, newtons.
    float load = 0.0f;
    /// 1 while the tyre grips; below 1 it slides, giving that share of the grip it was asked for.
    float grip = 1.0f;
    /// Sideways speed of the tyre over the ground, m/s (positive towards the wheel's +X).
    float sideSlip = 0.0f;
    /// How far the wheel has rolled, degrees in [0, 360) (forward rolling adds).
    float spin = 0.0f;
    /// Steering applied, degrees.
    float steering = 0.0f;
    /// The wheel's centre and its rotation with steering and spin, world space.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class RaycastVehicle final : public Component {
  public:
    RaycastVehicle();
    ~RaycastVehicle() override;

    /// Layers the wheels stand on (further limited by the collision matrix for the body's layer).
    int wheelLayerMask = Physics::kDefaultRaycastLayers;

    /// Adds a wheel; returns its index. Changes the vehicle's build: it is rebuilt at the next
    /// sync, starting with its springs at rest.
    int addWheel(const WheelSettings& settings);
    int wheelCount() const { return int(wheels_.size()); }
    const WheelSettings& settings(int wheel) const { return wheels_[std::size_t(wheel)].settings; }
    /// Replaces a wheel's settings (rebuilds the vehicle, as addWheel does).
    void setSettings(int wheel, const WheelSettings& settings);

    /// An anti-roll bar between two wheels of an axle: pushes the side whose spring is shorter up
    /// and the other side down, each by `stiffness` (N/m) times the difference in compression,
    /// while either wheel touches the ground (one off the ground counts as at rest).
    void addAntiRollBar(int left, int right, float stiffness);

    // ---- Controls, read at the start of each physics step ----------------------------------
    /// Degrees; positive steers right.
    void setSteering(int wheel, float degrees);
    float steering(int wheel) const { return wheels_[std::size_t(wheel)].steering; }
    /// Newtons along the wheel (negative drives backwards).
    void setDriveForce(int wheel, float newtons);
    float driveForce(int wheel) const { return wheels_[std::size_t(wheel)].drive; }
    /// The most force the brake gives, newtons; it holds the wheel still at rest. Brakes act only
    /// on a wheel without drive force.
    void setBrakeForce(int wheel, float newtons);
    float brakeForce(int wheel) const { return wheels_[std::size_t(wheel)].brake; }

    // ---- Readings, as of the last physics step --------------------------------------------
    const WheelState& wheel(int index) const { return wheels_[std::size_t(index)].state; }
    int groundedWheels() const;
    /// True while the wheels act in the simulation (set by the world's sync).
    bool isLinked() const;

    /// Springs back at rest and the wheels' readings cleared: after placing the body somewhere
    /// new, so the old ground does not kick it.
    void resetSuspension();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct detail::PhysicsAccess;
    struct Wheel {
        WheelSettings settings;
        float steering = 0.0f;
        float drive = 0.0f;
        float brake = 0.0f;
        WheelState state;
    };
    struct AntiRollBar {
        int left = 0;
        int right = 0;
        float stiffness = 0.0f;
    };
    void rebuild();

    std::unique_ptr<detail::VehicleBinding> binding_;
    std::vector<Wheel> wheels_;
    std::vector<AntiRollBar> bars_;
};

}  // namespace kestrel::engine
