#pragma once
// Base of every collider: a shape on a game object that the physics world collides and queries
// hit. A collider on an object with a Rigidbody (on itself or an ancestor) is part of that body;
// otherwise it is static. Its physics layer is its object's layer, and it uses the world scale
// of its transform. It takes part in the world while it is enabled and its object is active.
//
// Contacts are gathered during each physics step and dispatched after it, per pair of colliders,
// to the components of both colliders' objects and, where different, of the object carrying each
// collider's rigid body (so a car's root hears its child colliders, once per pair):
// - OnTriggerEnter / Stay / Exit when one side is a trigger and one side is part of a rigid body
//   (kinematic counts) or is a character controller;
// - OnCollisionEnter when neither is a trigger and one side is part of a dynamic body.
// Layers the collision matrix ignores for each other never get either. A collider that leaves
// the world (deactivated, disabled, destroyed) ends its pairs without OnTriggerExit; when it comes
// back they start again with OnTriggerEnter. Events of one step go out in an order fixed by the
// order in which the colliders first joined the world.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>

namespace kestrel::engine {

class Rigidbody;
namespace detail {
struct ColliderBinding;
struct ShapeBuild;
struct PhysicsAccess;
}  // namespace detail

class Collider : public Component {
  public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEnter / Stay / Exit) and never pushes anything. It may
    /// change at run time.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// Off: while a trigger, it overlaps static colliders without a word (Bullet never pairs it with
    /// them); bodies and character controllers still trigger it, and queries meet it as ever. For
    /// hit boxes, which touch the ground all the time and have nothing to say about it. On by default.
    bool staticTriggerEvents() const { return staticTriggerEvents_; }
    void setStaticTriggerEvents(bool on);
    /// Off: rays, sweeps and overlaps never meet it, whatever their layer mask; contacts and
    /// trigger events go on as ever. For pickups' triggers, which only what walks into them
    /// should notice (shots, sight lines and probes pass through). On by default.
    bool queryable() const { return queryable_; }
    void setQueryable(bool on);
    /// On: a hit box. While it is a trigger on a rigid body with static trigger events off,
    /// other hit boxes never trigger it (and the step does not work out how they touch);
    /// queries, and the bodies and character controllers that touch it, meet it as ever. For
    /// the bones of animated bodies (see also PhysicsWorld::setHitBoxesApart). Off by default.
    bool hitBox() const { return hitBox_; }
    void setHitBox(bool on);
    /// Offset of the shape from the object's origin, in the object's local space.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    /// The rigid body this collider is part of, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    /// True while the collider takes part in the world (active, enabled and with a shape).
    bool inWorld() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider();
    /// Subclasses call this when a shape parameter changes; the shape is rebuilt at the next sync.
    void shapeChanged();

  private:
    friend struct detail::PhysicsAccess;
    /// Builds the Bullet shape for the given world scale; false when there is nothing to build.
    virtual bool buildShape(const Vec3& scale, detail::ShapeBuild& out) const = 0;

    std::unique_ptr<detail::ColliderBinding> binding_;
    Vec3 center_{0.0f};
    bool trigger_ = false;
    bool staticTriggerEvents_ = true;
    bool queryable_ = true;
    bool hitBox_ = false;
    std::uint64_t serial_ = 0;      // stable id in the world: orders contact pairs
    std::uint32_t generation_ = 0;  // registrations so far: a comeback starts fresh pairs
};

}  // namespace kestrel::engine
