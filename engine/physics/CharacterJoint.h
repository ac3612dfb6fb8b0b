#pragma once
// A ragdoll joint: ties the Rigidbody on this object (a bone) to a connected body (its parent
// bone's) at an anchor, as a ball-and-socket with a twist range about the twist axis and an
// elliptical swing cone about the other two axes. On Bullet it is a btConeTwistConstraint: it
// models exactly this joint, and its limits need no Euler decomposition (a 6-dof constraint
// would limit three Euler angles, whose middle one locks at 90 degrees).
//
// The joint only takes part in the simulation while both bodies are in the world and at least
// one of them is dynamic: a skeleton of kinematic bones costs the step nothing. Making a body
// dynamic links it; making both kinematic again (or disabling either body or the joint)
// unlinks it, and the next link starts afresh, without the impulses of the last one. The two
// bodies' colliders never meet, linked or not: no contacts and no trigger events between them
// (a live bot's bones overlap where they join).
//
// Limits are measured from the rest pose: the relative pose of the two bodies when the joint is
// enabled (once; a prefab's bind pose) and whenever a setting other than the limits changes
// while it is enabled. A pose outside the limits when the joint links is pushed back into them.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <memory>

namespace kestrel::engine {

class Rigidbody;
namespace detail {
struct JointBinding;
struct PhysicsAccess;
}  // namespace detail

class CharacterJoint final : public Component {
  public:
    CharacterJoint();
    ~CharacterJoint() override;

    /// The body this one hangs from (the parent bone's). Without one the joint does nothing.
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);
    /// The joint's point, in this object's local space (scaled with it); the origin by default,
    /// which is a bone's root.
    const Vec3& anchor() const { return anchor_; }
    void setAnchor(const Vec3& anchor);
    /// The twist axis in local space (+X by default); any length but zero.
    const Vec3& axis() const { return axis_; }
    void setAxis(const Vec3& axis);
    /// The swing-1 axis in local space (+Y by default), made perpendicular to the twist axis.
    /// Swing 2 turns about the third axis, swingAxis x axis.
    const Vec3& swingAxis() const { return swingAxis_; }
    void setSwingAxis(const Vec3& axis);

    /// Twist of this body about its twist axis relative to the connected body, in degrees from
    /// the rest pose, right-hand rule (-20 .. 70 by default). Clamped to -180 .. 180, low <= high.
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    void setTwistLimits(float low, float high);
    /// Half-angles of the swing cone in degrees: about the swing axis and about the third axis
    /// (40 each by default). Clamped to 0 .. 175; below 3 degrees a swing is locked.
    float swing1Limit() const { return swing1_; }
    float swing2Limit() const { return swing2_; }
    void setSwingLimits(float swing1, float swing2);

    /// True while the joint's constraint is in the simulation (set by the world's sync).
    bool isLinked() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct detail::PhysicsAccess;
    /// A joint frame in a body's space: x the twist axis, z the swing axis.
    struct Frame {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    /// Settings that move the joint's frames changed: take the rest pose again if enabled.
    void framesChanged();
    void limitsChanged();
    void captureRest();

    std::unique_ptr<detail::JointBinding> binding_;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
    // The rest pose: the joint's frame in this body and, at rest, in the connected body.
    Frame ownFrame_;
    Frame connectedFrame_;
    bool restPending_ = true;  // taken when the joint is next enabled
};

}  // namespace kestrel::engine
