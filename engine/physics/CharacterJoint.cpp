/*
 * Keeps the settings of a ragdoll joint and turns them into two matching frames, one in each
 * body's space, that meet at the rest pose. A changed axis, anchor or body retakes that pose if
 * the joint is bound to a world, then drops the live constraint; a changed limit only drops it.
 * The world is flagged to go over its joints again, since no constraint is built here. Without a
 * binding, changes are just stored.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

namespace {

// The rotation whose x column is the twist axis and whose z column is the swing axis.
Quat frameRotation(const Vec3& twist, const Vec3& swing) {
    Vec3 x = math::sqrLength(twist) > 1e-12f ? math::normalized(twist) : math::kRight;
    // Removes the part of swing along x, so a slanted swing axis still gives a right angle.
    Vec3 z = swing - x * math::dot(swing, x);
    if (math::sqrLength(z) < 1e-8f) {
        // A swing axis along the twist axis: any perpendicular will do.
        z = math::cross(x, std::abs(x.y) < 0.9f ? math::kUp : math::kRight);
    }
    z = math::normalized(z);
    // This order keeps the basis right-handed, which quat_cast needs: twist +X and swing +Y give x
    // = (1,0,0), z = (0,1,0), y = (0,0,-1).
    Vec3 y = math::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    if (binding_) binding_->world->removeJoint(*binding_);
}

void CharacterJoint::OnEnable() {
    if (!gameObject().getComponent<Rigidbody>()) {
        Log::error("CharacterJoint on '{}': the object has no Rigidbody to join", gameObject().name());
    }
    // Once taken, the pose survives disabling, so enabling again in a bent pose does not move the
    // zero of the limits.
    if (restPending_) captureRest();
    PhysicsWorld::current().addJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (binding_) binding_->world->removeJoint(*binding_);
}

bool CharacterJoint::isLinked() const {
    return binding_ && binding_->constraint;
}

void CharacterJoint::setConnectedBody(Rigidbody* body) {
    if (connectedBody_.get() == body) return;
    connectedBody_ = body;
    framesChanged();
}

void CharacterJoint::setAnchor(const Vec3& anchor) {
    if (anchor_ == anchor) return;
    anchor_ = anchor;
    framesChanged();
}

void CharacterJoint::setAxis(const Vec3& axis) {
    if (axis_ == axis) return;
    axis_ = axis;
    framesChanged();
}

void CharacterJoint::setSwingAxis(const Vec3& axis) {
    if (swingAxis_ == axis) return;
    swingAxis_ = axis;
    framesChanged();
}

void CharacterJoint::setTwistLimits(float low, float high) {
    // Swapped arguments are sorted before clamping: (200, -20) is stored as -20 and 180.
    lowTwist_ = std::clamp(std::min(low, high), -180.0f, 180.0f);
    highTwist_ = std::clamp(std::max(low, high), -180.0f, 180.0f);
    limitsChanged();
}

void CharacterJoint::setSwingLimits(float swing1, float swing2) {
    swing1_ = std::clamp(swing1, 0.0f, 175.0f);
    swing2_ = std::clamp(swing2, 0.0f, 175.0f);
    limitsChanged();
}

void CharacterJoint::framesChanged() {
    restPending_ = true;
    // Before the joint's first enable (a builder setting it up) the rest pose waits for OnEnable.
    if (binding_) captureRest();
    limitsChanged();
}

void CharacterJoint::limitsChanged() {
    if (!binding_) return;
    detail::JointBinding& jb = *binding_;
    if (jb.constraint) jb.world->unlink(jb);
    jb.world->jointsDirty = true;
}

void CharacterJoint::captureRest() {
    const Transform& t = transform();
    // The frame carries no scale, so it is applied here: anchor (0,1,0) at scale 2 becomes
    // (0,2,0).
    ownFrame_.position = anchor_ * t.lossyScale();
    ownFrame_.rotation = frameRotation(axis_, swingAxis_);
    Rigidbody* other = connectedBody_.get();
    if (!other) return;  // taken again when a body is connected
    restPending_ = false;
    const Transform& o = other->transform();
    Quat toOther = math::inverse(o.rotation());
    connectedFrame_.position = toOther * (t.transformPoint(anchor_) - o.position());
    // Carries the own frame through world space into the other body, so both frames coincide at
    // rest and the angles between them start at zero.
    connectedFrame_.rotation = glm::normalize(toOther * t.rotation() * ownFrame_.rotation);
}

}  // namespace kestrel::engine
