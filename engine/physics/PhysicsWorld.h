#pragma once
// The physics world of the running engine, on Bullet. Colliders, rigid bodies, joints, vehicles
// and character controllers register here while they are active; the engine steps it once per
// physics step.
// Game code uses it through the static facade Physics and the components themselves.
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrel::engine {

class CharacterJoint;
class Collider;
class RaycastVehicle;
class Rigidbody;

class PhysicsWorld {
  public:
    /// The running engine's physics world.
    static PhysicsWorld& current();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One physics step of dt seconds, called by the engine after every FixedUpdate of the step:
    /// pushes moved transforms into Bullet, simulates, writes dynamic bodies back to their
    /// transforms, then dispatches the step's contact events to components.
    void fixedStep(float dt);
    /// Pushes transforms that moved since the last sync into Bullet (queries call it first, so
    /// they see objects placed earlier in the same frame).
    void syncTransforms();

    /// World gravity, (0, -9.81, 0) unless set.
    Vec3 gravity() const;
    void setGravity(const Vec3& g);
    /// Layer-collision matrix (symmetric, 32 x 32): ignored pairs of layers get no contacts and
    /// no trigger events. Queries are not affected.
    void setIgnoreLayerCollision(int a, int b, bool ignore);
    bool ignoresLayerCollision(int a, int b) const;
    /// On: hit boxes (Collider::hitBox) built from now on live in a collision world of their
    /// own, outside the step, which then neither moves nor pairs them (queries and the bodies
    /// that touch them meet them as ever). Off by default: with a thousand objects fewer in
    /// Bullet's world, its islands and contacts come in another order, and the solver's results
    /// (ragdolls, falling casings) differ in the last bits, so the same seed no longer plays the
    /// same match as before.
    void setHitBoxesApart(bool apart);
    /// Joint constraints in the simulation now (as of the last sync).
    int constraintCount() const;

    // ---- Queries (Physics documents them) ------------------------------------------------------
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    // ---- Used by the physics components --------------------------------------------------------
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// A collider's shape, trigger flag or centre changed: rebuilt at the next sync.
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    /// A body's mass, kinematic flag or other settings changed.
    void bodyChanged(Rigidbody& body);
    void addJoint(CharacterJoint& joint);
    void removeJoint(CharacterJoint& joint);
    void addVehicle(RaycastVehicle& vehicle);
    void removeVehicle(RaycastVehicle& vehicle);

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::engine
