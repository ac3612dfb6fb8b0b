#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace kestrel::engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable took it out already; this covers a component freed while registered.
    if (binding_) binding_->world->removeCollider(*binding_);
}

void Collider::OnEnable() {
    PhysicsWorld::current().addCollider(*this);
}

void Collider::OnDisable() {
    if (binding_) binding_->world->removeCollider(*binding_);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const Vec3& center) {
    if (center_ == center) return;
    center_ = center;
    shapeChanged();
}

void Collider::setStaticTriggerEvents(bool on) {
    if (staticTriggerEvents_ == on) return;
    staticTriggerEvents_ = on;
    shapeChanged();  // the pair filter is built with the shape
}

void Collider::setQueryable(bool on) {
    if (queryable_ == on) return;
    queryable_ = on;
    shapeChanged();  // the filter is built with the shape
}

void Collider::setHitBox(bool on) {
    if (hitBox_ == on) return;
    hitBox_ = on;
    shapeChanged();  // it may move between worlds
}

void Collider::shapeChanged() {
    if (binding_) {
        binding_->rebuild = true;
        binding_->world->enqueue(*binding_);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (binding_ && !binding_->resolve) return binding_->body ? binding_->body->rb : nullptr;
    if (binding_) {
        if (detail::BodyBinding* bb = binding_->world->findBody(*this)) return bb->rb;
        return nullptr;
    }
    return gameObject().getComponentInParent<Rigidbody>();
}

bool Collider::inWorld() const {
    return binding_ && binding_->live();
}

}  // namespace kestrel::engine
