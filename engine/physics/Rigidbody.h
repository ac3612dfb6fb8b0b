#pragma once
// A rigid body: makes the colliders on its object and below it (down to the next Rigidbody) one
// simulated body. Dynamic bodies move under forces and gravity and write their pose back to the
// transform after each physics step; writing the transform from code teleports them. Kinematic
// bodies follow their transforms and push dynamic ones; velocity writes to them are ignored.
// A dynamic body below another in the hierarchy keeps its own pose: parents are written first.
// No interpolation: the transform shows the pose of the last physics step.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <memory>

namespace kestrel::engine {

namespace detail {
struct BodyBinding;
struct PhysicsAccess;
}  // namespace detail

/// How addForce applies its vector.
enum class ForceMode {
    Force,           ///< newtons, over the next physics step
    Acceleration,    ///< m/s², over the next physics step, whatever the mass
    Impulse,         ///< N·s, at once
    VelocityChange,  ///< m/s, at once, whatever the mass
};

class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms (1 by default); values below 1e-4 are raised to it.
    float mass() const { return mass_; }
    void setMass(float mass);
    /// Linear damping, per second: the velocity loses drag * dt of itself each step (0 by default).
    float drag() const { return drag_; }
    void setDrag(float drag);
    /// Angular damping, as drag (0.05 by default).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    /// Keeps the body from turning (forces and contacts change only its linear velocity).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    /// Where the mass sits, in the object's local space (scaled with it): the origin unless set.
    /// Gravity, forces and turning act about it, so a bone whose origin is its joint wants it in
    /// the middle of its collider, or gravity would never swing it.
    const Vec3& centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vec3& local);

    /// Linear velocity in m/s. A value written while the body is out of the world (inactive or
    /// disabled) is kept and applies when it comes back.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    /// Angular velocity in radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    /// Pushes the body through its centre of mass. Ignored for kinematic bodies and while the
    /// body is out of the world.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Turns the body, modes as addForce. Acceleration needs the body's inertia, which it has from
    /// the first physics step after it came into the world: until then it is ignored.
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A push of force * (1 - d / radius) through the body's centre of mass, d being the distance
    /// from centre to it: full at the centre, nothing at or beyond the radius (radius <= 0: full
    /// force at any distance). It points from the centre lowered by upwardsModifier (metres) to
    /// the body, so a positive modifier also lifts what lies level with the centre; the fall-off
    /// still counts from the centre itself. `mode` as addForce (an impulse by default).
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Impulse);

    /// The body's centre of mass in world space.
    Vec3 worldCenterOfMass() const;
    /// Moves a kinematic body (or teleports a dynamic one) to a pose; same as writing the transform.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);
    bool isSleeping() const;
    void wakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct detail::PhysicsAccess;
    void changed();

    std::unique_ptr<detail::BodyBinding> binding_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    Vec3 centerOfMass_{0.0f};
    // Kept while the body is out of the world.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
};

}  // namespace kestrel::engine
