// The world's joints. A constraint is in the Bullet world exactly while both its bodies are and
// one of them is dynamic. Links are made in sync, after the bodies are rebuilt; unlinks happen at
// once, as a body leaves the world, so Bullet never holds a constraint on a body it no longer has.
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace kestrel::engine {

using detail::BodyBinding;
using detail::JointBinding;
using detail::PhysicsAccess;
using detail::toBt;

namespace {

// A limb is a chain of stiff joints: Bullet's ten iterations leave it stuck apart after a hard
// landing; twice that settles it (the extra rounds touch only joint rows, not contacts).
constexpr int kJointIterations = 20;
// How much of a joint's gap the next step closes. Bullet's 0.2 lets a ragdoll's limbs hang 5 to
// 10 cm off their sockets for a while after a hard landing; half closes it twice as fast and
// still settles without overshoot.
constexpr float kJointPointErp = 0.5f;

}  // namespace

int PhysicsWorld::constraintCount() const {
    return impl_->world.getNumConstraints();
}

void PhysicsWorld::addJoint(CharacterJoint& j) {
    impl_->addJoint(j);
}
void PhysicsWorld::removeJoint(CharacterJoint& j) {
    if (JointBinding* jb = PhysicsAccess::bindingOf(j)) impl_->removeJoint(*jb);
}

void PhysicsWorld::Impl::addJoint(CharacterJoint& j) {
    auto& slot = PhysicsAccess::binding(j);
    if (slot) return;
    slot = std::make_unique<JointBinding>();
    JointBinding& jb = *slot;
    jb.world = this;
    jb.joint = &j;
    jb.index = joints.size();
    joints.push_back(&jb);
    jointsDirty = true;
}

void PhysicsWorld::Impl::removeJoint(JointBinding& jb) {
    unlink(jb);
    jointsDirty = true;  // its bodies are no longer joined
    std::size_t i = jb.index;
    joints[i] = joints.back();
    joints[i]->index = i;
    joints.pop_back();
    PhysicsAccess::binding(*jb.joint).reset();  // frees jb
}

void PhysicsWorld::Impl::refreshJoints() {
    // Who is joined to whom, linked or not: their colliders never meet, triggers included (a
    // live bot's bones overlap where they join).
    for (BodyBinding* bb : bodies) bb->nextPartners.clear();
    for (JointBinding* jb : joints) {
        const CharacterJoint& j = *jb->joint;
        auto* own = j.gameObject().getComponent<Rigidbody>();
        Rigidbody* connected = j.connectedBody();
        BodyBinding* a = own ? PhysicsAccess::bindingOf(*own) : nullptr;
        BodyBinding* b = connected ? PhysicsAccess::bindingOf(*connected) : nullptr;
        if (!a || !b || a == b) continue;
        a->nextPartners.push_back(b);
        b->nextPartners.push_back(a);
    }
    for (BodyBinding* bb : bodies) {
        auto byIndex = [](const BodyBinding* x, const BodyBinding* y) { return x->index < y->index; };
        std::sort(bb->nextPartners.begin(), bb->nextPartners.end(), byIndex);
        bb->nextPartners.erase(std::unique(bb->nextPartners.begin(), bb->nextPartners.end()),
                               bb->nextPartners.end());
        std::sort(bb->partners.begin(), bb->partners.end(), byIndex);
        if (bb->nextPartners == bb->partners) continue;
        std::swap(bb->partners, bb->nextPartners);
        refilter(*bb);
    }

    for (JointBinding* jb : joints) {
        const CharacterJoint& j = *jb->joint;
        BodyBinding* own = nullptr;
        if (auto* rb = j.gameObject().getComponent<Rigidbody>()) own = PhysicsAccess::bindingOf(*rb);
        BodyBinding* connected = nullptr;
        if (Rigidbody* rb = j.connectedBody()) connected = PhysicsAccess::bindingOf(*rb);
        bool wanted = own && connected && own != connected && own->present() && connected->present() &&
                      (own->dynamic() || connected->dynamic());
        if (jb->constraint && (!wanted || jb->own != own || jb->connected != connected)) unlink(*jb);
        if (wanted && !jb->constraint) link(*jb, *own, *connected);
    }
    jointsDirty = false;  // unlink above flags it; the pass has settled every joint
}

void PhysicsWorld::Impl::link(JointBinding& jb, BodyBinding& own, BodyBinding& connected) {
    for (BodyBinding* bb : {&own, &connected}) {
        if (bb->parked) enterWorld(*bb);
    }
    const CharacterJoint& j = *jb.joint;
    const auto& ownFrame = PhysicsAccess::ownFrame(j);
    const auto& connectedFrame = PhysicsAccess::connectedFrame(j);
    const float rad = math::kDeg2Rad;
    // Bullet's twist range is symmetric about the frames' rest: turning the connected body's
    // frame to the middle of the range makes low .. high out of a half-width.
    float mid = 0.5f * (j.lowTwistLimit() + j.highTwistLimit()) * rad;
    float halfWidth = 0.5f * (j.highTwistLimit() - j.lowTwistLimit()) * rad;
    // The frames are kept in the objects' spaces; Bullet's bodies sit at their centres of mass.
    btTransform inConnected(toBt(connectedFrame.rotation) * btQuaternion(btVector3(1, 0, 0), mid),
                            toBt(connectedFrame.position - connected.com));
    btTransform inOwn(toBt(ownFrame.rotation), toBt(ownFrame.position - own.com));
    // Bullet holds body B's twist axis inside a cone about body A's: A is the parent.
    jb.constraint = std::make_unique<btConeTwistConstraint>(*connected.body, *own.body, inConnected, inOwn);
    jb.constraint->setLimit(j.swing1Limit() * rad, j.swing2Limit() * rad, halfWidth);
    jb.constraint->setOverrideNumSolverIterations(kJointIterations);
    for (int axis = 0; axis < 3; ++axis) jb.constraint->setParam(BT_CONSTRAINT_ERP, kJointPointErp, axis);
    world.addConstraint(jb.constraint.get(), true);  // true: the two bodies stop colliding
    jb.own = &own;
    jb.connected = &connected;
    own.joints.push_back(&jb);
    connected.joints.push_back(&jb);
    for (BodyBinding* bb : {&own, &connected}) {
        if (bb->dynamic()) bb->body->activate(true);
    }
}

void PhysicsWorld::Impl::refilter(BodyBinding& bb) {
    for (detail::ColliderBinding* m : bb.members) {
        if (!m->object || !m->inWorld) continue;
        btCollisionObject* o = m->object.get();
        int state = o->getActivationState();
        forgetHitBoxPairs(*o);
        worldOf(*m).removeCollisionObject(o);
        addOwnObject(*m);
        o->forceActivationState(state);
    }
    if (bb.inWorld) {
        forgetHitBoxPairs(*bb.body);
        world.removeRigidBody(bb.body.get());
        world.addRigidBody(bb.body.get(), int(bb.filter.layerBits), -1);
    }
}

void PhysicsWorld::Impl::unlink(JointBinding& jb) {
    if (!jb.constraint) return;
    world.removeConstraint(jb.constraint.get());
    for (BodyBinding* bb : {jb.own, jb.connected}) {
        std::erase(bb->joints, &jb);
        // A body resting against the joint must not sleep on in mid-air.
        if (bb->inWorld && bb->dynamic()) bb->body->activate(true);
    }
    jb.constraint.reset();
    jb.own = nullptr;
    jb.connected = nullptr;
    jointsDirty = true;
}

}  // namespace kestrel::engine
