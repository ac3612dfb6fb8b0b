#pragma once
// What OnCollisionEnter receives: the other side of a new contact between two solid colliders.
#include "engine/math/Math.h"

#include <vector>

namespace kestrel::engine {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact.
struct ContactPoint {
    Vec3 point{0.0f};
    /// Points from the other collider towards the receiving one.
    Vec3 normal{0.0f};
    /// Distance between the surfaces there; negative when they overlap.
    float separation = 0.0f;
};

/// Describes the other collider of a collision, seen from the component receiving it. The
/// pointers are valid during the call.
struct Collision {
    /// The object carrying the other collider.
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    /// The other collider's rigid body, or null when it is static or a character controller.
    Rigidbody* rigidbody = nullptr;
    /// The other side's velocity minus the receiver's, taken before the step resolved the contact.
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace kestrel::engine
