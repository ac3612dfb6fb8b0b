// The world's queries: ray, sphere and overlap tests with layer masks and trigger handling.
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RayWalk.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

using detail::ColliderBinding;
using detail::layerBit;
using detail::ObjectTag;
using detail::PhysicsAccess;
using detail::toBt;
using detail::toVec;

namespace {

// Filtering runs in two stages. The callbacks' needsCollision calls accepts on a whole Bullet
// object, and their addSingleResult then calls collider on the exact part that was hit. The second
// stage is needed because a compound body can carry colliders on different layers under one tag.
struct QueryFilter {
    std::uint32_t mask;
    bool triggers;

    bool accepts(const btCollisionObject* object) const {
        auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        // An object without a tag is refused. One matching layer is enough here: a body with
        // colliders on layers 1 and 3 has bits 2 | 8 = 10, so a mask of 8 lets it through, and a
        // hit on its layer 1 child is dropped later by collider.
        if (!tag || (tag->filter.layerBits & mask) == 0 || !tag->filter.queryable) return false;
        return triggers || !tag->filter.trigger;
    }
    /// The collider hit (a compound body's child by index), if the query takes it.
    ColliderBinding* collider(const btCollisionObject* object, int childIndex) const {
        ColliderBinding* c = PhysicsWorld::Impl::colliderAt(object, childIndex);
        if (!c || (layerBit(c->seenLayer) & mask) == 0 || !c->filter.queryable) return nullptr;
        if (!triggers && c->trigger) return nullptr;
        return c;
    }
};

// The cast keeps the bit pattern, so a mask of -1 becomes all 32 bits and matches every layer.
// Triggers are taken only for Collide; any other setting leaves them out.
QueryFilter makeFilter(int layerMask, QueryTriggerInteraction triggers) {
    return QueryFilter{std::uint32_t(layerMask), triggers == QueryTriggerInteraction::Collide};
}

btVector3 worldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    // Only the basis is applied, since a normal is a direction and must not pick up the object's
    // position. A near-zero normal is returned as it is, because normalizing it would divide by
    // almost nothing.
    btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return n.fuzzyZero() ? n : n.normalized();
}

// Compound children report their index through the shape info; concave shapes report a
// triangle there, which colliderAt ignores for anything but compound bodies.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Keeps the nearest accepted hit. m_closestHitFraction starts at 1 and only shrinks, so one
// callback can be passed through a second world and will change only if something nearer turns up
// there.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    explicit ClosestRay(QueryFilter f) : filter(f) {
        // Meshes and terrain are one-sided for queries, as render and navigation see them.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Replaces Bullet's own group and mask test, so the tag's filter alone decides which objects
    // are tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // On equal fractions the hit already held wins.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        ColliderBinding* c = filter.collider(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
        // Returning the unchanged fraction lets the ray carry on past a refused collider, so it
        // never hides one behind it.
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
    QueryFilter filter;
    ColliderBinding* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

// Collects every accepted hit along the ray, unsorted. A mesh can add an entry for each triangle
// crossed; raycastAll sorts them and drops the repeats.
struct AllRays final : btCollisionWorld::RayResultCallback {
    explicit AllRays(QueryFilter f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderBinding* c = filter.collider(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.push_back(
            {c, r.m_hitFraction, worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)});
        return m_closestHitFraction;  // stays 1: keep going
    }
    struct Entry {
        ColliderBinding* collider;
        float fraction;
        btVector3 normal;
    };
    QueryFilter filter;
    std::vector<Entry> hits;
};

// The sweep counterpart of ClosestRay, which also keeps the contact point, because that point does
// not lie on the path of the swept shape's centre.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    explicit ClosestSweep(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A sweep that starts overlapping something reports it at 0: not a hit for us.
        if (r.m_hitFraction <= 0.0f || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        ColliderBinding* c = filter.collider(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        point = r.m_hitPointLocal;  // world space, despite the name
        normal = worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
    QueryFilter filter;
    ColliderBinding* hit = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

// Collects the colliders touching the probe. Each contact point makes its own call, so the same
// collider can land in found several times; overlapSphere removes the duplicates.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart, with a positive distance.
        // Exactly 0 counts as touching.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can be on either side of the pair, so the other object and its child index
        // must be taken from the same side.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (ColliderBinding* c = filter.collider(other, firstIsProbe ? index1 : index0)) found.push_back(c);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<ColliderBinding*> found;
};

RaycastHit makeHit(const ColliderBinding& c, const Vec3& origin, const Vec3& dir, float distance,
                   const btVector3& normal) {
    RaycastHit h;
    h.distance = distance;
    // This is a point on the query's line, which relies on dir being a unit vector. For a sphere
    // cast it is the sphere's centre at impact, so sphereCast overwrites it.
    h.point = origin + dir * distance;
    h.normal = toVec(normal);
    h.collider = c.collider;
    h.rigidbody = c.body ? c.body->rb : nullptr;
    return h;
}

/// Unit direction and clamped length of a query; false when there is nothing to test.
bool prepare(const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
    float len = math::length(direction);
    // The comparisons are negated so that NaN fails them too, along with a zero direction and a
    // zero or negative distance.
    if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
    dir = direction / len;
    // The direction's length never scales the range: direction (0, 0, 5) with maxDistance 10 tests
    // 10 units, not 50. The clamp also turns an infinite distance into a finite end point, which
    // Bullet needs.
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    Vec3 dir;
    float length;
    if (!prepare(direction, maxDistance, dir, length)) return false;
    // Pushes pending transform and collider changes into Bullet first, so the query sees the scene
    // as it is now rather than as the last step left it.
    impl_->sync();
    btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    ClosestRay cb(makeFilter(layerMask, triggers));
    detail::closestRayTest(*impl_, from, to, cb);
    if (impl_->hitBoxesPresent()) impl_->hitBoxWorld.rayTest(from, to, cb);  // nearer hits only
    if (!cb.hit) return false;
    // The fraction runs over the clamped length: 0.25 of a 40 unit ray is a distance of 10. On a
    // miss the caller's hit is left untouched.
    if (hit) *hit = makeHit(*cb.hit, origin, dir, cb.m_closestHitFraction * length, cb.normal);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vec3 dir;
    float length;
    if (!prepare(direction, maxDistance, dir, length)) return out;
    impl_->sync();
    AllRays cb(makeFilter(layerMask, triggers));
    impl_->world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    if (impl_->hitBoxesPresent()) impl_->hitBoxWorld.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    // The two worlds report one after the other, so their hits must be merged by distance. The
    // stable sort keeps equal fractions in the order found, main world first.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const AllRays::Entry& a, const AllRays::Entry& b) {
        return a.fraction < b.fraction;
    });
    for (const AllRays::Entry& e : cb.hits) {
        // Entries come nearest first, so the one kept for each collider is its nearest: a mesh
        // crossed at 0.2 and 0.6 yields only the hit at 0.2.
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const RaycastHit& h) { return h.collider == e.collider->collider; });
        if (!seen) out.push_back(makeHit(*e.collider, origin, dir, e.fraction * length, e.normal));
    }
    return out;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    Vec3 dir;
    float length;
    if (!prepare(direction, maxDistance, dir, length) || !(radius > 0.0f)) return false;
    impl_->sync();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * length));
    ClosestSweep cb(makeFilter(layerMask, triggers));
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (impl_->hitBoxesPresent())
        impl_->hitBoxWorld.convexSweepTest(&sphere, from, to, cb);  // nearer hits only
    if (!cb.hit) return false;
    if (hit) {
        *hit = makeHit(*cb.hit, origin, dir, cb.m_closestHitFraction * length, cb.normal);
        // Distance stays the travel of the centre while the point is on the surface. A sphere of
        // radius 0.5 cast straight at a wall 10 away gives a distance of about 9.5 and a point at
        // about 10.
        hit->point = toVec(cb.point);
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& centre, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!(radius > 0.0f)) return out;
    impl_->sync();
    btSphereShape sphere(radius);
    // The probe is a temporary that is never added to a world. It only points at the sphere, which
    // therefore has to outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    Overlaps cb(makeFilter(layerMask, triggers), &probe);
    impl_->world.contactTest(&probe, cb);
    if (impl_->hitBoxesPresent()) impl_->hitBoxWorld.contactTest(&probe, cb);
    // Sorting by serial gives a result order that does not depend on how Bullet found the
    // contacts. It also brings repeats of a collider together, which unique needs because it only
    // removes neighbours.
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderBinding* a, const ColliderBinding* b) {
        return PhysicsAccess::serialOf(*a->collider) < PhysicsAccess::serialOf(*b->collider);
    });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    out.reserve(cb.found.size());
    for (ColliderBinding* c : cb.found) out.push_back(c->collider);
    return out;
}

// ---------------------------------------------------------------------------------------------
// RaycastHit

Transform* RaycastHit::transform() const {
    // Prefers the body's transform, whereas gameObject stays with the collider. For a collider on
    // a child of the body, the two therefore refer to different objects.
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

}  // namespace kestrel::engine
