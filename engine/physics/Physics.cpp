/*
 * Passes static calls on to the current physics world and keeps no state of its own. Gravity and
 * layer settings therefore belong to whichever world is current at the call, and results come back
 * just as that world produced them. The query overloads differ only in how they fill in the
 * world's arguments.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace kestrel::engine {

namespace {
// Looked up on each call rather than cached, so no reference outlives a change of the current
// world.
PhysicsWorld& world() {
    return PhysicsWorld::current();
}
}  // namespace

Vec3 Physics::gravity() {
    return world().gravity();
}
void Physics::setGravity(const Vec3& g) {
    world().setGravity(g);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    world().setIgnoreLayerCollision(a, b, ignore);
}
bool Physics::getIgnoreLayerCollision(int a, int b) {
    return world().ignoresLayerCollision(a, b);
}

// The world takes the hit last and as a pointer; the overload without a hit passes null there and
// uses only the yes or no answer.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return world().raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return world().raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return world().raycastAll(origin, direction, maxDistance, layerMask, triggers);
}

// A segment becomes a ray with its length as the limit. The direction is left unnormalized, since
// the length goes separately: (0,0,0) to (3,0,4) gives direction (3,0,4) and distance 5. Equal
// ends give a zero direction, and so no hit.
bool Physics::linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    return world().raycast(start, end - start, math::distance(start, end), layerMask, triggers, &hit);
}

bool Physics::linecast(const Vec3& start, const Vec3& end, int layerMask, QueryTriggerInteraction triggers) {
    return world().raycast(start, end - start, math::distance(start, end), layerMask, triggers, nullptr);
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return world().sphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& centre, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return world().overlapSphere(centre, radius, layerMask, triggers);
}

// Useful when code reads the world by some way other than these queries right after moving
// objects.
void Physics::syncTransforms() {
    world().syncTransforms();
}

}  // namespace kestrel::engine
