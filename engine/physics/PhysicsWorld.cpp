// The physics world on Bullet. Sections: construction; settings; registration of colliders and
// bodies; sync (transforms, layers, membership and shapes into Bullet); the step (simulation,
// write-back, contact gathering and dispatch). Joints live in PhysicsJoints.cpp, vehicles in
// PhysicsVehicles.cpp, queries in PhysicsQueries.cpp.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Core.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <tuple>

namespace kestrel::engine {

using detail::BodyBinding;
using detail::ColliderBinding;
using detail::FilterInfo;
using detail::layerBit;
using detail::ObjectTag;
using detail::PhysicsAccess;
using detail::TagKind;
using detail::toBt;
using detail::toQuat;
using detail::toVec;

namespace {

// Trigger pairs count while the shapes touch or overlap. Solid pairs count from the first
// manifold point: the solver already acts on those (it stops a falling body short of the ground
// a step early), so the approach velocity is only seen then, and a resting body never flickers.
constexpr float kTriggerContact = 0.0f;
// Bullet's default sleeping thresholds (0.8 m/s) would freeze a slowly rolling body.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
// The shape of a body without solid colliders pairs with nothing (the filter sees to that), but
// the broadphase still meets every box it overlaps: kept tiny, it overlaps next to none. A
// skeleton of trigger bones would otherwise overlap each bone with every other.
constexpr float kPlaceholderRadius = 0.01f;
constexpr std::size_t kBodyListRoom = 4;

bool pairAllowed(const FilterInfo& a, const FilterInfo& b) {
    if (a.body && a.body == b.body) return false;
    if (a.owner && b.owner && a.owner->joinedTo(*b.owner)) return false;
    if ((a.collideBits & b.layerBits) == 0 || (b.collideBits & a.layerBits) == 0) return false;
    if ((a.staticQuiet && !b.bodyOrController) || (b.staticQuiet && !a.bodyOrController)) return false;
    if (a.trigger || b.trigger) return a.bodyOrController || b.bodyOrController;
    return a.dynamic || b.dynamic;
}

// Filters the children of compound bodies by their own layers (the broadphase saw the union).
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const ColliderBinding*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderBinding*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return (ca->filter.collideBits & cb->filter.layerBits) != 0;
}

bool samePose(const btTransform& a, const btTransform& b) {
    const float kEps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

// Wakes every rigid body whose box overlaps a region (a static collider moved or went away).
struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (btRigidBody* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject()) {
            body->activate(true);
        }
        return true;
    }
};

}  // namespace

namespace detail {

bool ColliderBinding::live() const {
    if (!shape) return false;
    if (ownObject()) return inWorld;
    return body && body->inWorld;
}

bool BodyBinding::dynamic() const {
    return !rb->isKinematic();
}

float dampingFor(float drag) {
    if (drag <= 0.0f) return 0.0f;
    const float dt = Time::fixedDeltaTime();
    float keep = 1.0f - drag * dt;
    if (keep <= 0.0f) return 1.0f;
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Construction

namespace {
// The world whose watches transforms report to (one engine, so one world, at a time).
PhysicsWorld::Impl* watching = nullptr;
}  // namespace

PhysicsWorld::Impl::Impl()
    : dispatcher(&config, *this),
      world(dispatcher, broadphase, solver, config, *this),
      hitBoxDispatcher(&config, *this),
      hitBoxBroadphase(&hitBoxPairCache),
      hitBoxWorld(&hitBoxDispatcher, &hitBoxBroadphase, &config) {
    watching = this;
    Transform::watchHook = &Impl::transformChanged;
    Transform::unwatchHook = &Impl::transformGone;
    collideRows.fill(~0u);
    world.setGravity(toBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders keep their boxes until they move; we update the moved ones ourselves.
    world.setForceUpdateAllAabbs(false);
    // A match moves a thousand bones every step. Bullet's default looks for each moved object's
    // new pairs by walking both trees from the top; deferred, one tree-against-tree pass per step
    // finds them for all (a third of the cost of a step of animated skeletons).
    broadphase.m_deferedcollide = true;
    // A thousand proxies move every step: re-balance a tenth of the moving tree each step, or
    // long rays wade through a degraded one (about an eighth of a 100-bot frame).
    broadphase.m_dupdates = 10;
    // Hit boxes pair with nothing in their own world: their boxes move without a search.
    hitBoxBroadphase.m_deferedcollide = true;
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;
}

PhysicsWorld::Impl::~Impl() {
    // Components may outlive the world (an engine torn down with objects in it): unhook them.
    // Joints and vehicles go first: their constraints and actions point at the bodies.
    while (!hitBoxPairs.empty())
        forgetHitBoxPairs(*static_cast<btCollisionObject*>(hitBoxPairs.back().m_pProxy0->m_clientObject));
    while (!joints.empty()) removeJoint(*joints.back());
    while (!vehicles.empty()) removeVehicle(*vehicles.back());
    while (!colliders.empty()) removeCollider(*colliders.back());
    while (!bodies.empty()) removeBody(*bodies.back());
    if (watching == this) watching = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Watches: a sync looks only at colliders and bodies whose transforms changed or whose settings
// were flagged, not at every one of them (a match has over a thousand, and bots query often).

void PhysicsWorld::Impl::transformChanged(std::uint32_t slot) {
    Impl* w = watching;
    if (!w || slot == 0 || slot > w->watches.size()) return;
    Watch& e = w->watches[slot - 1];
    if (!e.dirty) {
        e.dirty = true;
        w->dirtyWatches.push_back(slot);
    }
}

void PhysicsWorld::Impl::transformGone(std::uint32_t slot) {
    Impl* w = watching;
    if (!w || slot == 0 || slot > w->watches.size()) return;
    w->watches[slot - 1].transform = nullptr;  // its bindings let go of the slot when they leave
}

PhysicsWorld::Impl::Watch& PhysicsWorld::Impl::watchOf(const Transform& t) {
    std::uint32_t slot = t.watchSlot();
    if (slot == 0 || slot > watches.size() || watches[slot - 1].transform != &t) {
        if (freeWatches.empty()) {
            watches.emplace_back();
            slot = std::uint32_t(watches.size());
        } else {
            slot = freeWatches.back();
            freeWatches.pop_back();
        }
        watches[slot - 1].transform = &t;
        t.setWatchSlot(slot);
    }
    return watches[slot - 1];
}

void PhysicsWorld::Impl::releaseWatch(std::uint32_t slot) {
    Watch& e = watches[slot - 1];
    if (!e.colliders.empty() || !e.bodies.empty()) return;
    if (e.transform) e.transform->setWatchSlot(0);
    e.transform = nullptr;
    e.dirty = false;
    freeWatches.push_back(slot);
}

void PhysicsWorld::Impl::watch(ColliderBinding& b) {
    Watch& e = watchOf(*b.transform);
    e.colliders.push_back(&b);
    b.watchSlot = e.transform->watchSlot();
}

void PhysicsWorld::Impl::unwatch(ColliderBinding& b) {
    if (b.queued) std::erase(queued, &b);
    b.queued = false;
    if (b.watchSlot == 0) return;
    std::erase(watches[b.watchSlot - 1].colliders, &b);
    releaseWatch(b.watchSlot);
    b.watchSlot = 0;
}

void PhysicsWorld::Impl::watch(BodyBinding& bb) {
    Watch& e = watchOf(*bb.transform);
    e.bodies.push_back(&bb);
    bb.watchSlot = e.transform->watchSlot();
}

void PhysicsWorld::Impl::unwatch(BodyBinding& bb) {
    if (bb.watchSlot == 0) return;
    std::erase(watches[bb.watchSlot - 1].bodies, &bb);
    releaseWatch(bb.watchSlot);
    bb.watchSlot = 0;
}

void PhysicsWorld::Impl::enqueue(ColliderBinding& b) {
    if (b.queued) return;
    b.queued = true;
    queued.push_back(&b);
}

PhysicsWorld& PhysicsWorld::current() {
    return subsystem<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                             btBroadphaseProxy* b) const {
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    auto* ta = static_cast<const ObjectTag*>(oa->getUserPointer());
    auto* tb = static_cast<const ObjectTag*>(ob->getUserPointer());
    if (!ta || !tb) return false;
    return pairAllowed(ta->filter, tb->filter);
}

// ---------------------------------------------------------------------------------------------
// Settings

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(const Vec3& g) {
    Impl& m = *impl_;
    m.gravity = g;
    m.world.setGravity(toBt(g));
    // Bullet updates only awake bodies; sleeping ones would keep the old gravity.
    for (BodyBinding* bb : m.bodies) {
        if (!bb->dynamic() || !bb->rb->useGravity()) continue;
        bb->body->setGravity(toBt(g));
        bb->body->activate(true);
    }
}

void PhysicsWorld::setIgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("Physics: layers {} and {} are not both in 0..31", a, b);
        return;
    }
    Impl& m = *impl_;
    std::uint32_t before = m.collideRows[std::size_t(a)];
    if (ignore) {
        m.collideRows[std::size_t(a)] &= ~layerBit(b);
        m.collideRows[std::size_t(b)] &= ~layerBit(a);
    } else {
        m.collideRows[std::size_t(a)] |= layerBit(b);
        m.collideRows[std::size_t(b)] |= layerBit(a);
    }
    if (m.collideRows[std::size_t(a)] != before) m.filtersDirty = true;
}

bool PhysicsWorld::ignoresLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->collideRows[std::size_t(a)] & layerBit(b)) == 0;
}

void PhysicsWorld::setHitBoxesApart(bool apart) {
    impl_->hitBoxesApart = apart;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::addCollider(Collider& c) {
    impl_->addCollider(c);
}
void PhysicsWorld::removeCollider(Collider& c) {
    if (ColliderBinding* b = PhysicsAccess::bindingOf(c)) impl_->removeCollider(*b);
}
void PhysicsWorld::colliderChanged(Collider& c) {
    if (ColliderBinding* b = PhysicsAccess::bindingOf(c)) {
        b->rebuild = true;
        impl_->enqueue(*b);
    }
}
void PhysicsWorld::addBody(Rigidbody& rb) {
    impl_->addBody(rb);
}
void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (BodyBinding* bb = PhysicsAccess::bindingOf(rb)) impl_->removeBody(*bb);
}
void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    if (BodyBinding* bb = PhysicsAccess::bindingOf(rb)) {
        bb->rebuild = true;
        impl_->bodiesDirty = true;
    }
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
    auto& slot = PhysicsAccess::binding(c);
    if (slot) return;
    slot = std::make_unique<ColliderBinding>();
    ColliderBinding& b = *slot;
    b.world = this;
    b.collider = &c;
    b.controller = dynamic_cast<CharacterController*>(&c);
    b.transform = &c.transform();
    b.owner = &c.gameObject();
    if (PhysicsAccess::serialOf(c) == 0) PhysicsAccess::serial(c) = nextSerial++;
    ++PhysicsAccess::generation(c);
    b.index = colliders.size();
    colliders.push_back(&b);
    watch(b);
    enqueue(b);
}

void PhysicsWorld::Impl::removeOwnObject(ColliderBinding& b) {
    if (!b.object || !b.inWorld) return;
    bool wasStatic = b.body == nullptr && !b.controller;
    forgetHitBoxPairs(*b.object);
    worldOf(b).removeCollisionObject(b.object.get());
    b.inWorld = false;
    if (wasStatic) wakeAround(*b.object);
}

void PhysicsWorld::Impl::removeCollider(ColliderBinding& b) {
    removeOwnObject(b);
    if (b.body) detachFromBody(b);
    unwatch(b);  // last: leaving its body queued it
    std::size_t i = b.index;
    colliders[i] = colliders.back();
    colliders[i]->index = i;
    colliders.pop_back();
    PhysicsAccess::binding(*b.collider).reset();  // frees b
}

void PhysicsWorld::Impl::takeOutOfWorld(BodyBinding& bb) {
    // Constraints and actions first: Bullet must never solve or drive a body that has left.
    while (!bb.joints.empty()) unlink(*bb.joints.back());
    if (!joints.empty()) jointsDirty = true;  // its comeback may link some
    while (!bb.vehicles.empty()) unlinkVehicle(*bb.vehicles.back());
    if (!vehicles.empty()) vehiclesDirty = true;
    if (bb.inWorld) {
        forgetHitBoxPairs(*bb.body);
        world.removeRigidBody(bb.body.get());
        bb.inWorld = false;
    }
    bb.parked = false;
    // The compound points at member shapes that may be about to go.
    bb.body->setCollisionShape(bb.placeholder.get());
    bb.compound.reset();
    bb.direct = nullptr;
    for (ColliderBinding* s : bb.solids) s->childIndex = -1;
    bb.solids.clear();
    bb.rebuild = true;
    bodiesDirty = true;
}

void PhysicsWorld::Impl::detachFromBody(ColliderBinding& b) {
    BodyBinding& bb = *b.body;
    takeOutOfWorld(bb);
    std::erase(bb.members, &b);
    b.body = nullptr;
    b.childIndex = -1;
    b.resolve = true;
    b.rebuild = true;
    enqueue(b);
}

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    auto& slot = PhysicsAccess::binding(rb);
    if (slot) return;
    slot = std::make_unique<BodyBinding>();
    BodyBinding& bb = *slot;
    bb.world = this;
    bb.rb = &rb;
    bb.transform = &rb.transform();
    bodiesDirty = true;
    // A bot's bones are bodies that take their solid shape and their joints only when it falls
    // as a ragdoll: room for those now, so a death mid-match allocates nothing here.
    bb.solids.reserve(kBodyListRoom);
    bb.joints.reserve(kBodyListRoom);
    bb.placeholder = std::make_unique<btSphereShape>(kPlaceholderRadius);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, bb.placeholder.get());
    bb.body = std::make_unique<btRigidBody>(info);
    bb.body->setUserPointer(static_cast<ObjectTag*>(&bb));
    bb.body->setLinearVelocity(toBt(PhysicsAccess::storedVelocity(rb)));
    bb.body->setAngularVelocity(toBt(PhysicsAccess::storedAngularVelocity(rb)));
    bb.index = bodies.size();
    bodies.push_back(&bb);
    watch(bb);
    if (!joints.empty()) jointsDirty = true;
    if (!vehicles.empty()) vehiclesDirty = true;
    // Colliders at or below the body may now belong to it.
    for (ColliderBinding* c : colliders) {
        if (!c->controller && c->collider->transform().isChildOf(rb.transform())) {
            c->resolve = true;
            enqueue(*c);
        }
    }
}

void PhysicsWorld::Impl::removeBody(BodyBinding& bb) {
    Rigidbody& rb = *bb.rb;
    for (BodyBinding* p : bb.partners) std::erase(p->partners, &bb);
    PhysicsAccess::storedVelocity(rb) = toVec(bb.body->getLinearVelocity());
    PhysicsAccess::storedAngularVelocity(rb) = toVec(bb.body->getAngularVelocity());
    takeOutOfWorld(bb);
    for (ColliderBinding* m : bb.members) {
        if (m->object && m->inWorld) removeOwnObject(*m);
        m->body = nullptr;
        m->childIndex = -1;
        m->resolve = true;
        m->rebuild = true;
        enqueue(*m);
    }
    bb.members.clear();
    unwatch(bb);
    std::size_t i = bb.index;
    bodies[i] = bodies.back();
    bodies[i]->index = i;
    bodies.pop_back();
    PhysicsAccess::binding(rb).reset();
}

// ---------------------------------------------------------------------------------------------
// Sync: transforms, layers, membership and shapes into Bullet

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

BodyBinding* PhysicsWorld::Impl::findBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && PhysicsAccess::bindingOf(*rb)) return PhysicsAccess::bindingOf(*rb);
        }
    }
    return nullptr;
}

FilterInfo PhysicsWorld::Impl::layerFilter(int layer) const {
    FilterInfo f;
    f.layerBits = layerBit(layer);
    f.collideBits = collideRows[std::size_t(layer & 31)];
    return f;
}

void PhysicsWorld::Impl::sync() {
    if (filtersDirty) refreshFilters();

    // 1. What changed: poses, layers, scale, membership. Most syncs find nothing, so this pass
    //    only reads what each binding keeps at hand.
    changed.clear();
    movedBodies.clear();
    changed.swap(queued);  // flagged ones (each marked queued)
    for (std::uint32_t slot : dirtyWatches) {
        Watch& e = watches[slot - 1];
        e.dirty = false;
        for (ColliderBinding* b : e.colliders) {
            if (!b->queued) {
                b->queued = true;
                changed.push_back(b);
            }
        }
        for (BodyBinding* bb : e.bodies) movedBodies.push_back(bb);
    }
    dirtyWatches.clear();
    for (ColliderBinding* b : changed) b->queued = false;
    std::erase_if(changed, [](const ColliderBinding* b) {
        return b->transform->version() == b->seenVersion && b->owner->layer() == b->seenLayer &&
               !b->rebuild && !b->resolve;
    });
    for (ColliderBinding* b : changed) {
        Collider& c = *b->collider;
        const Transform& t = *b->transform;
        int layer = b->owner->layer();
        bool versionChanged = t.version() != b->seenVersion;
        if (versionChanged) b->moved = true;
        if (layer != b->seenLayer) {
            b->seenLayer = layer;
            b->rebuild = true;
        }
        if (!b->resolve && !b->controller && versionChanged) {
            // Re-parenting may have moved the collider into or out of a body.
            b->resolve = b->body ? !t.isChildOf(*b->body->transform) : true;
        }
        if (b->resolve) {
            BodyBinding* nb = b->controller ? nullptr : findBody(c);
            if (nb != b->body) {
                if (b->body) detachFromBody(*b);
                removeOwnObject(*b);
                b->body = nb;
                if (nb) {
                    nb->members.push_back(b);
                    takeOutOfWorld(*nb);
                }
                b->rebuild = true;
            }
            b->resolve = false;
        }
        if (versionChanged || b->rebuild) {
            Vec3 scale = t.lossyScale();
            if (scale != b->seenScale) {
                b->seenScale = scale;
                b->rebuild = true;
            }
        }
        if (b->rebuild && b->body) takeOutOfWorld(*b->body);
    }

    // 2. Shapes and roles, then the bodies built from them.
    for (ColliderBinding* b : changed) {
        if (b->rebuild) rebuildCollider(*b);
    }
    if (bodiesDirty) {
        bodiesDirty = false;
        for (BodyBinding* bb : bodies) {
            if (bb->rebuild) rebuildBody(*bb);
        }
    }

    // 3. Poses moved by code.
    for (BodyBinding* bb : movedBodies) {
        if (bb->transform->version() != bb->seenVersion) placeBody(*bb);
    }
    for (ColliderBinding* b : changed) {
        if (b->moved) placeCollider(*b);
    }

    // 4. Joints and vehicles whose bodies came, went or changed role.
    if (jointsDirty) refreshJoints();
    if (vehiclesDirty) refreshVehicles();
}

void PhysicsWorld::Impl::refreshFilters() {
    filtersDirty = false;
    // Pairs the old matrix filtered out are never looked at again by the broadphase: taking each
    // object out and putting it back makes it look. Shapes stay as they are.
    for (ColliderBinding* b : colliders) {
        if (b->seenLayer < 0) continue;  // not built yet: its build reads the new matrix
        b->filter.collideBits = collideRows[std::size_t(b->seenLayer & 31)];
        if (!b->object || !b->inWorld) continue;
        btCollisionObject* o = b->object.get();
        int state = o->getActivationState();
        forgetHitBoxPairs(*o);
        worldOf(*b).removeCollisionObject(o);
        addOwnObject(*b);
        o->forceActivationState(state);
    }
    for (BodyBinding* bb : bodies) {
        bb->filter.collideBits = 0;
        for (ColliderBinding* s : bb->solids) bb->filter.collideBits |= s->filter.collideBits;
        if (!bb->inWorld) continue;
        forgetHitBoxPairs(*bb->body);
        world.removeRigidBody(bb->body.get());
        world.addRigidBody(bb->body.get(), int(bb->filter.layerBits), -1);
    }
}

btTransform PhysicsWorld::Impl::colliderPose(const ColliderBinding& b) const {
    const Collider& c = *b.collider;
    const Transform& t = c.transform();
    if (b.controller) {
        // An upright capsule around the scaled centre, whatever the transform's rotation.
        Vec3 p = t.position() + c.center() * t.lossyScale();
        return btTransform(btQuaternion::getIdentity(), toBt(p));
    }
    Vec3 p = t.transformPoint(c.center() + b.offset);
    return btTransform(toBt(t.rotation()), toBt(p));
}

void PhysicsWorld::Impl::rebuildCollider(ColliderBinding& b) {
    b.rebuild = false;
    b.moved = true;
    Collider& c = *b.collider;
    removeOwnObject(b);
    if (b.object) b.object->setCollisionShape(nullptr);
    b.shape.reset();
    b.storage.reset();

    b.seenScale = c.transform().lossyScale();
    b.seenLayer = c.gameObject().layer();
    detail::ShapeBuild out;
    bool built = PhysicsAccess::buildShape(c, b.seenScale, out) && out.shape;
    b.offset = out.offset;
    b.concave = out.concave;
    b.trigger = c.isTrigger() && !b.controller;

    b.filter = layerFilter(b.seenLayer);
    b.filter.trigger = b.trigger;
    b.filter.staticQuiet = b.trigger && !c.staticTriggerEvents();
    b.filter.queryable = c.queryable();
    b.filter.bodyOrController = b.body != nullptr || b.controller != nullptr;
    b.filter.body = b.body ? static_cast<const void*>(b.body->rb) : nullptr;
    b.filter.owner = b.body;
    b.filter.hitBox = c.hitBox() && b.trigger && b.filter.staticQuiet && b.body != nullptr;
    b.apart = b.filter.hitBox && hitBoxesApart;
    if (!built) return;
    b.storage = std::move(out.storage);
    b.shape = std::move(out.shape);
    b.shape->setUserPointer(&b);

    if (!b.ownObject()) {
        b.object.reset();
        b.filter.dynamic = b.body->dynamic();
        return;  // the body's rebuild takes it in
    }
    if (!b.object) b.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *b.object;
    o.setCollisionShape(b.shape.get());
    o.setUserPointer(static_cast<ObjectTag*>(&b));
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    bool isStatic = b.body == nullptr && !b.controller;
    flags |= isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    btTransform pose = colliderPose(b);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    b.seenVersion = c.transform().version();
    b.moved = false;
    addOwnObject(b);
    b.inWorld = true;
    // Static objects sleep so that the step leaves their boxes alone; the rest follow something
    // that moves and must stay awake for their contacts to be refreshed.
    if (isStatic) {
        o.forceActivationState(ISLAND_SLEEPING);
        wakeAround(o);
    } else {
        o.forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsWorld::Impl::rebuildBody(BodyBinding& bb) {
    takeOutOfWorld(bb);
    bb.rebuild = false;
    Rigidbody& rb = *bb.rb;
    Transform& t = rb.transform();

    for (ColliderBinding* m : bb.members) {
        if (!m->ownObject() && m->shape) bb.solids.push_back(m);
    }
    std::sort(bb.solids.begin(), bb.solids.end(), [](const ColliderBinding* x, const ColliderBinding* y) {
        return PhysicsAccess::serialOf(*x->collider) < PhysicsAccess::serialOf(*y->collider);
    });

    bb.com = rb.centerOfMass() * t.lossyScale();
    btTransform bodyPose = bodyPoseOf(bb);
    btTransform toBody = bodyPose.inverse();
    btCollisionShape* shape = bb.placeholder.get();
    bb.filter = FilterInfo{};
    if (bb.solids.size() == 1 && &bb.solids[0]->collider->gameObject() == &rb.gameObject() &&
        bb.solids[0]->collider->center() == Vec3(0.0f) && bb.solids[0]->offset == Vec3(0.0f) &&
        bb.com == Vec3(0.0f)) {
        bb.direct = bb.solids[0];
        shape = bb.direct->shape.get();
    } else if (!bb.solids.empty()) {
        bb.compound = std::make_unique<btCompoundShape>(true, int(bb.solids.size()));
        for (std::size_t i = 0; i < bb.solids.size(); ++i) {
            ColliderBinding& s = *bb.solids[i];
            s.local = toBody * colliderPose(s);
            s.childIndex = int(i);
            bb.compound->addChildShape(s.local, s.shape.get());
        }
        shape = bb.compound.get();
    }
    for (ColliderBinding* s : bb.solids) {
        bb.filter.layerBits |= s->filter.layerBits;
        bb.filter.collideBits |= s->filter.collideBits;
        s->filter.dynamic = !rb.isKinematic();
        s->moved = false;
        s->seenVersion = s->collider->transform().version();
    }
    bb.filter.bodyOrController = true;
    bb.filter.dynamic = !rb.isKinematic();
    bb.filter.body = &rb;
    bb.filter.owner = &bb;

    btRigidBody& body = *bb.body;
    body.setCollisionShape(shape);
    bool kinematic = rb.isKinematic();
    float mass = kinematic ? 0.0f : std::max(rb.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic && bb.solids.empty()) {
        // Without solid colliders it turns like a ball of half a metre.
        inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
    } else if (!kinematic) {
        shape->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(detail::dampingFor(rb.drag()), detail::dampingFor(rb.angularDrag()));
    body.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (rb.useGravity() && !kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Continuous collision for bodies that move more than half their size in a step.
    if (!bb.solids.empty() && !kinematic) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 extent = hi - lo;
        float size = std::min({extent.x(), extent.y(), extent.z()});
        body.setCcdMotionThreshold(size * 0.5f);
        body.setCcdSweptSphereRadius(size * 0.4f);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }

    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setWorldTransform(bodyPose);
        body.setInterpolationWorldTransform(bodyPose);
    } else {
        body.setCenterOfMassTransform(bodyPose);
    }
    bb.seenVersion = t.version();
    // A kinematic body with nothing solid touches nothing (its triggers have objects of their
    // own): Bullet need not carry it. A bone of a live bot is one; a joint that links one to a
    // dynamic body brings it in.
    if (kinematic && bb.solids.empty()) {
        bb.parked = true;
        return;
    }
    enterWorld(bb);
}

void PhysicsWorld::Impl::enterWorld(BodyBinding& bb) {
    btRigidBody& body = *bb.body;
    bb.parked = false;
    world.addRigidBody(&body, int(bb.filter.layerBits), -1);
    bb.inWorld = true;
    if (bb.rb->isKinematic()) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
}

btTransform PhysicsWorld::Impl::bodyPoseOf(const BodyBinding& bb) const {
    const Transform& t = *bb.transform;
    Quat r = t.rotation();
    return btTransform(toBt(r), toBt(t.position() + r * bb.com));
}

void PhysicsWorld::Impl::placeBody(BodyBinding& bb) {
    btTransform pose = bodyPoseOf(bb);
    bb.seenVersion = bb.transform->version();
    btRigidBody& body = *bb.body;
    if (bb.rb->isKinematic()) {
        // The interpolation pose stays at the last step's, so Bullet derives the body's velocity.
        body.setWorldTransform(pose);
    } else {
        body.setCenterOfMassTransform(pose);  // a teleport: velocity kept
        body.activate(true);
    }
    if (bb.inWorld) world.updateSingleAabb(&body);
}

void PhysicsWorld::Impl::placeCollider(ColliderBinding& b) {
    b.moved = false;
    Transform& t = b.collider->transform();
    (void)t.position();  // clean, so that later moves of its ancestors bump its version again
    b.seenVersion = t.version();
    if (!b.shape) return;
    if (!b.ownObject() && (b.body->direct == &b || b.childIndex < 0 || !b.body->compound)) return;
    btTransform pose = colliderPose(b);
    if (b.ownObject()) {
        if (!b.object || !b.inWorld) return;
        b.object->setWorldTransform(pose);
        // The step's own box pass updates awake objects before it looks for pairs; only a
        // trigger may wait for it (a solid one must be in place for continuous collision).
        // Hit boxes are in no step's pass.
        if (b.apart) {
            hitBoxWorld.updateSingleAabb(b.object.get());
        } else if (!(boxesByStep && b.trigger && b.object->isActive())) {
            world.updateSingleAabb(b.object.get());
        }
        if (!b.body && !b.controller) {
            b.object->setInterpolationWorldTransform(pose);
            wakeAround(*b.object);
        }
        return;
    }
    BodyBinding& bb = *b.body;
    btTransform local = bodyPoseOf(bb).inverse() * pose;
    if (samePose(local, b.local)) return;
    b.local = local;
    bb.compound->updateChildTransform(b.childIndex, local, true);
    if (bb.inWorld) {
        world.updateSingleAabb(bb.body.get());
        bb.body->activate(true);
    }
}

void PhysicsWorld::Impl::addOwnObject(ColliderBinding& b) {
    btCollisionObject& o = *b.object;
    if (!b.apart) {
        world.addCollisionObject(&o, int(b.filter.layerBits), -1);
        return;
    }
    hitBoxWorld.addCollisionObject(&o, int(b.filter.layerBits), -1);
    // Ids order each pair's two objects as Bullet's pair cache does: one count for both worlds
    // keeps a hit box's touches what they would be beside the bodies.
    o.getBroadphaseHandle()->m_uniqueId = ++broadphase.m_gid;
    // With the contact margin, as every step's box pass would have given it.
    hitBoxWorld.updateSingleAabb(&o);
}

void PhysicsWorld::Impl::wakeAround(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    WakeCallback wake;
    broadphase.aabbTest(lo, hi, wake);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::fixedStep(float dt) {
    impl_->step(dt);
}

void PhysicsWorld::Impl::step(float dt) {
    boxesByStep = true;
    sync();
    boxesByStep = false;
    for (BodyBinding* bb : bodies) {
        bb->stepVelocity = bb->body->getLinearVelocity();
        // What Bullet does for the kinematic bodies it carries: the velocity of the last move.
        if (bb->parked) bb->body->saveKinematicState(dt);
    }
    triggerOverlaps.clear();
    driveVehicles(dt);
    world.stepSimulation(dt, 0, dt);
    writeBack();
    collectVehicles();
    gatherContacts();
    dispatchContacts();
}

void PhysicsWorld::Impl::writeBack() {
    // Parents before children: a write moves every transform below it, so a child body written
    // before its parent would be carried off its pose. Depth, then list order, keeps it stable.
    writeOrder.clear();
    for (BodyBinding* bb : bodies) {
        if (!bb->inWorld || !bb->dynamic()) continue;
        int depth = 0;
        for (const Transform* p = bb->transform->parent(); p; p = p->parent()) ++depth;
        writeOrder.emplace_back(depth, bb);
    }
    std::sort(writeOrder.begin(), writeOrder.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->index < y.second->index;
    });
    for (const auto& [depth, bb] : writeOrder) {
        Transform& t = bb->rb->transform();
        // A resting body is left alone unless a write above it has just moved its transform.
        if (!bb->body->isActive() && t.version() == bb->seenVersion) continue;
        const btTransform& pose = bb->body->getWorldTransform();
        Quat rotation = toQuat(pose.getRotation());
        t.setPositionAndRotation(toVec(pose.getOrigin()) - rotation * bb->com, rotation);
        (void)t.position();  // clean, so later moves by code reach its children's versions
        bb->seenVersion = t.version();
        // Its solid colliders moved with it and stay where its shape has them: nothing for the
        // next sync to push (where float rounding could read as a move and wake the body).
        for (ColliderBinding* m : bb->members) {
            if (m->ownObject()) continue;
            const Transform& mt = *m->transform;
            (void)mt.position();
            m->seenVersion = mt.version();
        }
        // Queries between steps should see the body where it ended, not where the step began.
        world.updateSingleAabb(bb->body.get());
    }
}

ColliderBinding* PhysicsWorld::Impl::colliderAt(const btCollisionObject* object, int childIndex) {
    auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == TagKind::Collider) return static_cast<ColliderBinding*>(tag);
    auto* bb = static_cast<BodyBinding*>(tag);
    if (bb->direct) return bb->direct;
    if (childIndex >= 0 && std::size_t(childIndex) < bb->solids.size())
        return bb->solids[std::size_t(childIndex)];
    return nullptr;
}

bool PhysicsWorld::Impl::eventAllowed(const ColliderBinding& a, const ColliderBinding& b) const {
    if (a.body && a.body == b.body) return false;
    if (a.body && b.body && a.body->joinedTo(*b.body)) return false;
    if ((a.filter.collideBits & b.filter.layerBits) == 0) return false;
    if ((a.filter.staticQuiet && !b.filter.bodyOrController) ||
        (b.filter.staticQuiet && !a.filter.bodyOrController))
        return false;
    if (a.trigger || b.trigger) return a.filter.bodyOrController || b.filter.bodyOrController;
    bool dynA = a.body && !a.ownObject() && a.body->dynamic();
    bool dynB = b.body && !b.ownObject() && b.body->dynamic();
    return dynA || dynB;
}

Vec3 PhysicsWorld::Impl::velocityOf(const ColliderBinding& b) const {
    if (b.controller) return b.controller->velocity();
    if (!b.body) return Vec3(0.0f);
    if (b.body->dynamic()) return toVec(b.body->stepVelocity);
    return toVec(b.body->body->getLinearVelocity());
}

void PhysicsWorld::Impl::gatherContacts() {
    touches.clear();
    // One pair of colliders in touch; p is the manifold point of a solid pair.
    auto add = [&](ColliderBinding* c0, ColliderBinding* c1, const btManifoldPoint* p) {
        if (!c0 || !c1 || c0 == c1) return;
        bool trigger = c0->trigger || c1->trigger;
        if (!trigger && !p) return;
        if (trigger && p && p->getDistance() > kTriggerContact) return;
        if (!eventAllowed(*c0, *c1)) return;
        if (c0->filter.hitBox && c1->filter.hitBox) return;  // nobody hears hit boxes touch
        std::uint64_t s0 = PhysicsAccess::serialOf(*c0->collider);
        std::uint64_t s1 = PhysicsAccess::serialOf(*c1->collider);
        Vec3 normal(0.0f), point(0.0f);
        if (p) {
            // Bullet's normal on B points from B (o1) towards A (o0).
            normal = toVec(p->m_normalWorldOnB);
            point = toVec((p->m_positionWorldOnA + p->m_positionWorldOnB) * 0.5f);
        }
        if (s1 < s0) {
            std::swap(c0, c1);
            std::swap(s0, s1);
            normal = -normal;
        }
        Touch& t = touches.emplace_back();
        t.order = std::uint32_t(touches.size());
        t.pair.lo = s0;
        t.pair.hi = s1;
        t.pair.trigger = trigger;
        t.pair.loGeneration = PhysicsAccess::generationOf(*c0->collider);
        t.pair.hiGeneration = PhysicsAccess::generationOf(*c1->collider);
        t.pair.a = c0->collider;
        t.pair.b = c1->collider;
        if (!trigger) {
            t.point = ContactPoint{point, normal, p->getDistance()};
            t.hasPoint = true;
            t.velocityA = velocityOf(*c0);
            t.velocityB = velocityOf(*c1);
        }
    };
    // The main world's contacts first, then the hit boxes' world's (empty unless kept apart).
    for (btCollisionDispatcher* d : {&dispatcher, &hitBoxDispatcher}) {
        const int manifolds = d->getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                add(colliderAt(m->getBody0(), p.m_index0), colliderAt(m->getBody1(), p.m_index1), &p);
            }
        }
    }
    for (const auto& [o0, o1] : triggerOverlaps) add(colliderAt(o0, -1), colliderAt(o1, -1), nullptr);
    auto key = [](const Pair& p) { return std::tie(p.lo, p.hi, p.trigger); };
    // In place (a stable sort would want a buffer every step); the order field keeps it stable.
    std::sort(touches.begin(), touches.end(), [&](const Touch& x, const Touch& y) {
        return key(x.pair) < key(y.pair) || (key(x.pair) == key(y.pair) && x.order < y.order);
    });
    // One entry per pair, with the contact points of all its manifold points.
    found.clear();
    contactPoints.clear();
    for (const Touch& t : touches) {
        if (found.empty() || key(found.back().pair) != key(t.pair)) {
            Found& f = found.emplace_back();
            f.pair = t.pair;
            f.firstContact = std::uint32_t(contactPoints.size());
            f.velocityA = t.velocityA;
            f.velocityB = t.velocityB;
        }
        if (t.hasPoint) {
            contactPoints.push_back(t.point);
            ++found.back().contactCount;
        }
    }
}

namespace {

using EventKind = detail::ContactEventKind;

bool stillRegistered(const Ref<Collider>& ref, std::uint32_t generation) {
    Collider* c = ref.get();
    return c && PhysicsAccess::bindingOf(*c) && PhysicsAccess::generationOf(*c) == generation;
}

void callHooks(GameObject& target, const Ref<Collider>& other, EventKind kind, const Collision* collision) {
    // Hooks may add, disable or destroy components: walk a snapshot of weak references. An
    // object rarely has more than a handful, and a step may call this thousands of times.
    constexpr std::size_t kInline = 16;
    std::array<Ref<Component>, kInline> inlineTargets;
    std::vector<Ref<Component>> manyTargets;
    const auto& components = target.components();
    std::span<Ref<Component>> targets;
    if (components.size() <= kInline) {
        for (std::size_t i = 0; i < components.size(); ++i) inlineTargets[i] = components[i].get();
        targets = std::span<Ref<Component>>(inlineTargets.data(), components.size());
    } else {
        for (const auto& c : components) manyTargets.emplace_back(c.get());
        targets = manyTargets;
    }
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        Collider* o = other.get();
        if (!c || !o || !c->isActiveAndEnabled()) continue;
        switch (kind) {
            case EventKind::TriggerEnter: c->OnTriggerEnter(*o); break;
            case EventKind::TriggerStay: c->OnTriggerStay(*o); break;
            case EventKind::TriggerExit: c->OnTriggerExit(*o); break;
            case EventKind::CollisionEnter: c->OnCollisionEnter(*collision); break;
        }
    }
}

// The event goes to the collider's object and, when the collider is part of a body on another
// object, to the body's object too.
void deliver(const Ref<Collider>& self, const Ref<Collider>& other, EventKind kind,
             const Collision* collision) {
    Collider* s = self.get();
    if (!s || !other) return;
    Ref<GameObject> own(&s->gameObject());
    Rigidbody* rb = s->attachedRigidbody();
    Ref<GameObject> bodyObject(rb && &rb->gameObject() != &s->gameObject() ? &rb->gameObject() : nullptr);
    if (GameObject* g = own.get()) callHooks(*g, other, kind, collision);
    if (GameObject* g = bodyObject.get()) callHooks(*g, other, kind, collision);
}

Collision& describe(Collision& c, Collider& other, std::span<const ContactPoint> contacts, float normalSign,
                    const Vec3& relative) {
    c.gameObject = &other.gameObject();
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.relativeVelocity = relative;
    c.contacts.assign(contacts.begin(), contacts.end());
    for (ContactPoint& p : c.contacts) p.normal *= normalSign;
    return c;
}

}  // namespace

void PhysicsWorld::Impl::dispatchContacts() {
    events.clear();
    auto key = [](const Pair& p) { return std::tie(p.lo, p.hi, p.trigger); };
    std::size_t i = 0, j = 0;
    // Merge the last step's pairs with this step's, both sorted: the order of events follows the
    // colliders' serials, never memory addresses.
    while (i < pairs.size() || j < found.size()) {
        bool takeOld = j == found.size() || (i < pairs.size() && key(pairs[i]) < key(found[j].pair));
        bool takeNew = i == pairs.size() || (j < found.size() && key(found[j].pair) < key(pairs[i]));
        if (takeOld) {
            const Pair& p = pairs[i++];
            // A collider that left the world (or came back since) ends its pairs without an exit.
            if (p.trigger && stillRegistered(p.a, p.loGeneration) && stillRegistered(p.b, p.hiGeneration)) {
                events.push_back(PendingEvent{EventKind::TriggerExit, p.a, p.b});
            }
            continue;
        }
        const Found& f = found[j++];
        bool continuing = false;
        if (!takeNew) {
            const Pair& p = pairs[i++];
            continuing = p.loGeneration == f.pair.loGeneration && p.hiGeneration == f.pair.hiGeneration;
        }
        if (f.pair.trigger) {
            events.push_back(PendingEvent{continuing ? EventKind::TriggerStay : EventKind::TriggerEnter,
                                          f.pair.a, f.pair.b});
        } else if (!continuing) {
            events.push_back(PendingEvent{EventKind::CollisionEnter, f.pair.a, f.pair.b, f.firstContact,
                                          f.contactCount, f.velocityA, f.velocityB});
        }
    }
    pairs.clear();
    for (const Found& f : found) pairs.push_back(f.pair);

    // Game code runs from here on: it may move, add or remove anything, but no step or contact
    // pass runs inside it, so the scratch lists stay as they are.
    for (const PendingEvent& e : events) {
        if (e.kind == EventKind::CollisionEnter) {
            std::span<const ContactPoint> points(contactPoints.data() + e.firstContact, e.contactCount);
            if (Collider* b = e.b.get()) {
                Collision& forA = describe(collisionScratch, *b, points, 1.0f, e.velocityB - e.velocityA);
                deliver(e.a, e.b, e.kind, &forA);
            }
            if (Collider* a = e.a.get()) {
                Collision& forB = describe(collisionScratch, *a, points, -1.0f, e.velocityA - e.velocityB);
                deliver(e.b, e.a, e.kind, &forB);
            }
        } else {
            deliver(e.a, e.b, e.kind, nullptr);
            deliver(e.b, e.a, e.kind, nullptr);
        }
    }
}

}  // namespace kestrel::engine
