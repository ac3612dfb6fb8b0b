#pragma once
// Static facade over the running engine's physics world: queries, gravity and the
// layer-collision matrix. Queries first push transforms moved since the last sync into the world,
// so they see objects placed earlier in the same frame. Main thread only.
//
// Layers are 0..31; a layer mask has bit n set for layer n. Queries hit trigger colliders unless
// told QueryTriggerInteraction::Ignore, and hit character controllers. A ray or sphere cast that
// starts inside a convex collider (box, sphere, capsule, controller) does not report it.
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace kestrel::engine {

class Collider;

class Physics {
  public:
    /// Layer 2: objects queries must never meet unless a mask names it.
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer but kIgnoreRaycastLayer: the default mask of every query.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;
    /// Longer queries are cut to this length (metres), which keeps float precision on a 1 km map.
    static constexpr float kMaxQueryDistance = 10000.0f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// (0, -9.81, 0) unless set.
    static Vec3 gravity();
    static void setGravity(const Vec3& g);

    /// Stops (or restores) contacts and trigger events between two layers; queries are unaffected.
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);

    /// Nearest hit along a ray (direction need not be unit length; zero gives no hit).
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Whether the ray hits anything.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Every collider along the ray, nearest first, each once.
    static std::vector<RaycastHit> raycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Nearest hit on the segment from start to end.
    static bool linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool linecast(const Vec3& start, const Vec3& end, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Nearest collider a sphere meets when swept along the ray; colliders it overlaps at the
    /// start are not reported. hit.point is on the surface met, hit.distance how far the sphere moved.
    static bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Every collider touching or inside the sphere, each once, in the order they joined the world.
    static std::vector<Collider*> overlapSphere(
        const Vec3& centre, float radius, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    /// Pushes moved transforms into the world now (queries and steps do it themselves).
    static void syncTransforms();
};

}  // namespace kestrel::engine
