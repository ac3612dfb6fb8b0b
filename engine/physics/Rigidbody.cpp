/*
 * Puts a Rigidbody's settings and pushes onto its Bullet body through the binding. Mass, gravity,
 * kinematic state and centre of mass are stored and flagged for a later rebuild, while damping,
 * rotation freezing and velocities go straight to the body. Without a binding, settings and
 * velocities stay in the fields, but forces and torques are dropped. Pose changes go through the
 * transform and never touch the Bullet body here.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace kestrel::engine {

using detail::toBt;
using detail::toVec;

namespace {

// The Bullet body, when the Rigidbody is in the world and simulated.
btRigidBody* simulated(const std::unique_ptr<detail::BodyBinding>& b) {
    // The binding can outlive the body's stay in the world, so both are checked.
    return b && b->inWorld ? b->body.get() : nullptr;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (binding_) binding_->world->removeBody(*binding_);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::current().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (binding_) binding_->world->removeBody(*binding_);
}

// Only marks the body, so several setters in a row cost one rebuild. With no binding there is
// nothing to mark, and the fields already hold the new values.
void Rigidbody::changed() {
    if (!binding_) return;
    binding_->rebuild = true;
    binding_->world->bodiesDirty = true;
}

void Rigidbody::setMass(float mass) {
    // Raised before the comparison, so repeated calls with 0 count as unchanged; it also keeps the
    // division by mass_ in addForce finite.
    mass = std::max(mass, 1e-4f);
    if (mass_ == mass) return;
    mass_ = mass;
    changed();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    // Bullet takes both dampings in one call, so the angular one is passed again unchanged.
    if (binding_) binding_->body->setDamping(detail::dampingFor(drag_), detail::dampingFor(angularDrag_));
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (binding_) binding_->body->setDamping(detail::dampingFor(drag_), detail::dampingFor(angularDrag_));
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    changed();
}

void Rigidbody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    changed();
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    if (centerOfMass_ == local) return;
    centerOfMass_ = local;
    changed();
}

void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (binding_) binding_->body->setAngularFactor(on ? 0.0f : 1.0f);
}

Vec3 Rigidbody::velocity() const {
    return binding_ ? toVec(binding_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (kinematic_) return;
    velocity_ = v;
    if (binding_) {
        binding_->body->setLinearVelocity(toBt(v));
        // A sleeping body is not moved by Bullet, so it has to be woken for the new velocity to
        // show.
        binding_->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return binding_ ? toVec(binding_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (kinematic_) return;
    angularVelocity_ = w;
    if (binding_) {
        binding_->body->setAngularVelocity(toBt(w));
        binding_->body->activate(true);
    }
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (kinematic_ || !binding_) return;
    btRigidBody& body = *binding_->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(toBt(force)); break;
        // Bullet divides by the mass again: 3 m/s² on 2 kg is applied as 6 N.
        case ForceMode::Acceleration: body.applyCentralForce(toBt(force * mass_)); break;
        case ForceMode::Impulse:
            // Changes the velocity at once, using mass_: 10 N·s on 2 kg adds 5 m/s.
            body.setLinearVelocity(body.getLinearVelocity() + toBt(force / mass_));
            break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + toBt(force)); break;
    }
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    // Frozen bodies are turned away here because VelocityChange writes the angular velocity
    // directly, which Bullet's angular factor does not hold back.
    if (kinematic_ || !binding_ || freezeRotation_) return;
    btRigidBody& body = *binding_->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(toBt(torque)); break;
        case ForceMode::Acceleration:
            // Before its first sync the body has no inertia yet (and no inverse of one).
            if (binding_->rebuild) return;
            // Inverting the inverse inertia gives the world-space inertia, which turns an angular
            // acceleration into the torque Bullet expects.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * toBt(torque));
            break;
        case ForceMode::Impulse: body.applyTorqueImpulse(toBt(torque)); break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + toBt(torque));
            break;
    }
}

void Rigidbody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (kinematic_ || !binding_) return;
    const Vec3 body = worldCenterOfMass();
    float distance = math::length(body - centre);
    float scale = 1.0f;
    if (radius > 0.0f) {
        // Beyond the radius the scale would go negative and pull the body in.
        if (distance >= radius) return;
        scale = 1.0f - distance / radius;
    }
    // Force 10, radius 5 and a body 2 m along +X give a strength of 6; with upwardsModifier 1 the
    // direction is (2, 1, 0) normalised, so the push is about (5.4, 2.7, 0).
    Vec3 towards = body - (centre - math::kUp * upwardsModifier);
    float along = math::length(towards);
    // From the very centre there is no direction: push straight up.
    Vec3 dir = along > 1e-6f ? towards / along : math::kUp;
    addForce(dir * (force * scale), mode);
}

// The transform is the authority: it matches the body after each step and leads it after a teleport.
Vec3 Rigidbody::worldCenterOfMass() const {
    return transform().transformPoint(centerOfMass_);
}

void Rigidbody::movePosition(const Vec3& position) {
    transform().setPosition(position);
}
void Rigidbody::moveRotation(const Quat& rotation) {
    transform().setRotation(rotation);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* body = simulated(binding_);
    // False for a body out of the world and for a kinematic one, whatever Bullet's activation
    // state says.
    return body && !kinematic_ && !body->isActive();
}

void Rigidbody::wakeUp() {
    if (binding_) binding_->body->activate(true);
}

}  // namespace kestrel::engine
