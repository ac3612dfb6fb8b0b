// Trigger pairs in the step. A trigger only needs to know whether it overlaps the other shape;
// for overlapping convex shapes Bullet's general algorithm also finds the penetration depth
// (EPA), which was most of the cost of a skeleton of trigger bones. For such a pair, of which one
// side never sleeps (a trigger or controller carried by something that moves), the near callback
// answers with GJK alone and records the overlap for gatherContacts. Every other pair goes
// through Bullet's default path as before: shape pairs Bullet solves in closed form, compounds,
// concave shapes (GJK against each triangle costs more than Bullet's cached separating axis) and
// pairs that may both fall asleep, whose last contact must persist.
#include "engine/physics/PhysicsInternal.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace kestrel::engine {

using detail::ObjectTag;

namespace {

// Touching or overlapping, margins included, as Bullet's convex algorithm would report it.
bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r))
        return r.distance <= a.getMargin() + b.getMargin();
    // Inside, or so close that GJK gave up: the cores meet.
    return true;
}

bool neverSleeps(const btCollisionObject& o) {
    return o.getActivationState() == DISABLE_DEACTIVATION;
}

// Pairs Bullet answers exactly without GJK (box-box, sphere-box, spheres, capsules): kept there,
// they stay as cheap and as sharp-cornered as ever.
bool bulletHasAShortcut(int a, int b) {
    auto is = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
    return is(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE) || is(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE) ||
           is(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE) ||
           is(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
}

// The box Bullet's convex-concave algorithm tests a convex shape's triangles against, in the
// concave shape's space: the convex shape's box there, grown by the concave shape's margin.
void boxOverConcave(const btCollisionObject& convex, const btCollisionObject& concave, btVector3& lo,
                    btVector3& hi) {
    btTransform inShape = concave.getWorldTransform().inverse() * convex.getWorldTransform();
    convex.getCollisionShape()->getAabb(inShape, lo, hi);
    btScalar margin = concave.getCollisionShape()->getMargin();
    btVector3 extra(margin, margin, margin);
    lo -= extra;
    hi += extra;
}

}  // namespace

PhysicsWorld::Impl::Dispatcher::Dispatcher(btCollisionConfiguration* config, Impl& owner)
    : btCollisionDispatcher(config), owner(owner) {
    setNearCallback(&Impl::nearCallback);
}

void PhysicsWorld::Impl::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                      const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
    auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
    const btCollisionShape* s0 = o0->getCollisionShape();
    const btCollisionShape* s1 = o1->getCollisionShape();
    bool quick = t0 && t1 && (t0->filter.trigger || t1->filter.trigger) &&
                 (neverSleeps(*o0) || neverSleeps(*o1)) && s0->isConvex() && s1->isConvex() &&
                 !bulletHasAShortcut(s0->getShapeType(), s1->getShapeType());
    if (t0 && t1 && t0->filter.hitBox && t1->filter.hitBox) {
        // Nobody hears two hit boxes touch. A pair Bullet would give an algorithm still gets it
        // once, with its manifold: the dispatcher's list of manifolds orders the solver's work,
        // and must come out as it always has. Running it again would only refresh its points.
        if (!quick && !pair.m_algorithm) btCollisionDispatcher::defaultNearCallback(pair, d, info);
        return;
    }
    if (!quick) {
        // A convex or compound shape over a height field with no triangle near it (a bone above
        // the ground, a body in the air: every object is inside the island's box) only needs its
        // old points refreshed, which is all Bullet's algorithms would do after walking the
        // triangles there.
        // A compound's box holds every child's, so it answers for all of them.
        auto solid = [](const btCollisionShape* s) { return s->isConvex() || s->isCompound(); };
        bool firstConvex = solid(s0) && s1->isConcave();
        if ((firstConvex || (solid(s1) && s0->isConcave())) && d.needsCollision(o0, o1)) {
            const btCollisionObject& convex = firstConvex ? *o0 : *o1;
            const btCollisionObject& concave = firstConvex ? *o1 : *o0;
            auto* tag = static_cast<const ObjectTag*>(concave.getUserPointer());
            const detail::ShapeStorage* storage =
                tag && tag->kind == detail::TagKind::Collider
                    ? static_cast<const detail::ColliderBinding*>(tag)->storage.get()
                    : nullptr;
            btVector3 lo, hi;
            if (storage) boxOverConcave(convex, concave, lo, hi);
            if (storage && storage->clearOf(lo, hi)) {
                if (pair.m_algorithm) {
                    btManifoldArray& manifolds = static_cast<Dispatcher&>(d).manifolds;
                    manifolds.resize(0);
                    pair.m_algorithm->getAllContactManifolds(manifolds);
                    for (int i = 0; i < manifolds.size(); ++i) {
                        btPersistentManifold& m = *manifolds[i];
                        m.refreshContactPoints(m.getBody0()->getWorldTransform(),
                                               m.getBody1()->getWorldTransform());
                    }
                }
                return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
        return;
    }
    if (pair.m_algorithm) {  // never expected: these pairs keep their shapes for life
        pair.m_algorithm->~btCollisionAlgorithm();
        d.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    if (!d.needsCollision(o0, o1)) return;
    // The broadphase pairs fattened boxes; most pairs of bones already fail on their real ones.
    const btBroadphaseProxy& p0 = *pair.m_pProxy0;
    const btBroadphaseProxy& p1 = *pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(p0.m_aabbMin, p0.m_aabbMax, p1.m_aabbMin, p1.m_aabbMax)) return;

    bool overlap = convexOverlap(*static_cast<const btConvexShape*>(s0), o0->getWorldTransform(),
                                 *static_cast<const btConvexShape*>(s1), o1->getWorldTransform());
    if (overlap) static_cast<Dispatcher&>(d).owner.triggerOverlaps.emplace_back(o0, o1);
}

// ---------------------------------------------------------------------------------------------
// Hit boxes' touches. Bullet would have paired a hit box with a body or controller while their
// boxes overlap and called the near callback for the pair in every step; these pairs get the
// same callback, on the same poses and boxes, right after the main world's collision pass. A
// pair lives while the two broadphases' padded boxes overlap, as in Bullet's pair cache.

void PhysicsWorld::Impl::StepWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    owner.touchHitBoxes();
}

namespace {

struct NearHitBoxes final : btBroadphaseAabbCallback {
    explicit NearHitBoxes(std::vector<btBroadphaseProxy*>& out) : out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
    std::vector<btBroadphaseProxy*>& out;
};

}  // namespace

void PhysicsWorld::Impl::touchHitBoxes() {
    hitBoxPairSeen.assign(hitBoxPairs.size(), 0);
    if (hitBoxWorld.getNumCollisionObjects() > 0) {
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* other = objects[i];
            auto* tag = static_cast<const ObjectTag*>(other->getUserPointer());
            btBroadphaseProxy* op = other->getBroadphaseHandle();
            if (!tag || !op || !tag->filter.bodyOrController) continue;
            // The broadphase's padded boxes, which its pairs live by, on both sides.
            const btDbvtVolume& padded = static_cast<const btDbvtProxy*>(op)->leaf->volume;
            hitBoxScratch.clear();
            NearHitBoxes near(hitBoxScratch);
            hitBoxBroadphase.aabbTest(padded.Mins(), padded.Maxs(), near);
            for (btBroadphaseProxy* hp : hitBoxScratch) {
                if (!filter.needBroadphaseCollision(hp, op)) continue;
                btBroadphaseProxy* p0 = hp;
                btBroadphaseProxy* p1 = op;
                if (p0->m_uniqueId > p1->m_uniqueId) std::swap(p0, p1);
                std::size_t k = 0;
                while (k < hitBoxPairs.size() &&
                       (hitBoxPairs[k].m_pProxy0 != p0 || hitBoxPairs[k].m_pProxy1 != p1))
                    ++k;
                if (k == hitBoxPairs.size()) {
                    hitBoxPairs.emplace_back(*p0, *p1);
                    hitBoxPairSeen.push_back(0);
                }
                hitBoxPairSeen[k] = 1;
                nearCallback(hitBoxPairs[k], hitBoxDispatcher, world.getDispatchInfo());
            }
        }
    }
    for (std::size_t k = hitBoxPairs.size(); k-- > 0;) {
        if (hitBoxPairSeen[k]) continue;
        if (btCollisionAlgorithm* a = hitBoxPairs[k].m_algorithm) {
            a->~btCollisionAlgorithm();
            hitBoxDispatcher.freeCollisionAlgorithm(a);
        }
        hitBoxPairs[k] = hitBoxPairs.back();
        hitBoxPairs.pop_back();
        hitBoxPairSeen[k] = hitBoxPairSeen.back();
        hitBoxPairSeen.pop_back();
    }
}

void PhysicsWorld::Impl::forgetHitBoxPairs(const btCollisionObject& object) {
    for (std::size_t k = hitBoxPairs.size(); k-- > 0;) {
        btBroadphasePair& p = hitBoxPairs[k];
        if (p.m_pProxy0->m_clientObject != &object && p.m_pProxy1->m_clientObject != &object) continue;
        if (btCollisionAlgorithm* a = p.m_algorithm) {
            a->~btCollisionAlgorithm();
            hitBoxDispatcher.freeCollisionAlgorithm(a);
        }
        hitBoxPairs[k] = hitBoxPairs.back();
        hitBoxPairs.pop_back();
    }
}

}  // namespace kestrel::engine
