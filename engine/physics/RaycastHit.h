#pragma once
// What a physics query reports, and how queries treat trigger colliders.
#include "engine/math/Math.h"

namespace kestrel::engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query meets trigger colliders. Queries hit them unless told otherwise.
enum class QueryTriggerInteraction { Collide, Ignore };

/// One hit of a ray, line or sphere cast. The pointers stay valid until the end of the frame
/// (destruction is deferred); keep a Ref to hold on to a collider longer.
struct RaycastHit {
    Vec3 point{0.0f};
    /// Surface normal at the hit, pointing back towards the caster.
    Vec3 normal{0.0f};
    /// Distance from the query's origin along its direction.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The rigid body the collider is part of, or null for a static collider.
    Rigidbody* rigidbody = nullptr;

    /// The rigid body's transform when there is one, otherwise the collider's (a car's child
    /// collider reports the car).
    Transform* transform() const;
    /// The object carrying the collider that was hit.
    GameObject* gameObject() const;
};

}  // namespace kestrel::engine
