#pragma once
// Shared by the physics sources only: the Bullet side of colliders and bodies, and the world's
// implementation. Nothing outside engine/physics includes it (it pulls in Bullet).
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrel::engine::detail {

inline btVector3 toBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 toVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline std::uint32_t layerBit(int layer) {
    return 1u << unsigned(layer & 31);
}

enum class TagKind { Collider, Body };

struct BodyBinding;

/// What the pair filter needs to know about one Bullet object (or one child of a compound).
enum class ContactEventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct FilterInfo {
    std::uint32_t layerBits = 0;    // layers of the colliders it carries
    std::uint32_t collideBits = 0;  // layers those layers collide with
    bool trigger = false;
    bool staticQuiet = false;       // a trigger that never pairs with static colliders
    bool queryable = true;          // rays, sweeps and overlaps may meet it
    bool bodyOrController = false;  // part of a rigid body, or a character controller
    bool dynamic = false;
    bool hitBox = false;         // a hit box (Collider::hitBox): its pairs with other hit boxes say nothing
    const void* body = nullptr;  // the Rigidbody it belongs to: pairs within one body never count
    const BodyBinding* owner = nullptr;  // its body's binding: bodies joined by a joint never meet
};

/// Every Bullet object we add carries one of these as its user pointer.
struct ObjectTag {
    explicit ObjectTag(TagKind k) : kind(k) {}
    TagKind kind;
    FilterInfo filter;
};

/// Arrays a concave shape reads; they live as long as the shape.
struct ShapeStorage {
    virtual ~ShapeStorage() = default;
    /// True when no triangle of the shape can reach into the box (the shape's own space): a cheap
    /// answer before Bullet walks the triangles. False when it cannot tell.
    virtual bool clearOf(const btVector3& /*lo*/, const btVector3& /*hi*/) const { return false; }
};

/// What a collider's buildShape produces.
struct ShapeBuild {
    std::unique_ptr<ShapeStorage> storage;  // declared before shape: the shape goes first
    std::unique_ptr<btCollisionShape> shape;
    /// Where the shape's origin sits from the collider's centre, in local units before scale.
    Vec3 offset{0.0f};
    bool concave = false;
};

struct JointBinding;
struct VehicleBinding;

/// A registered collider's Bullet side.
struct ColliderBinding : ObjectTag {
    ColliderBinding() : ObjectTag(TagKind::Collider) {}

    PhysicsWorld::Impl* world = nullptr;
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    // The collider's transform and object, kept at hand: every sync looks at all of them.
    const Transform* transform = nullptr;
    const GameObject* owner = nullptr;
    std::size_t index = 0;        // in the world's collider list
    BodyBinding* body = nullptr;  // the body it is part of; null when static
    int childIndex = -1;          // in the body's compound shape, -1 otherwise

    std::unique_ptr<ShapeStorage> storage;  // declared before shape: the shape goes first
    std::unique_ptr<btCollisionShape> shape;
    Vec3 offset{0.0f};
    bool concave = false;
    bool trigger = false;                       // as built
    std::unique_ptr<btCollisionObject> object;  // own object: static, trigger, concave or controller
    bool inWorld = false;
    bool apart = false;  // its own object lives in the world of hit boxes, outside the simulation

    bool rebuild = true;  // shape or role out of date
    bool resolve = true;  // body membership must be looked up again
    bool moved = true;    // pose must be pushed
    std::uint32_t seenVersion = 0;
    int seenLayer = -1;
    Vec3 seenScale{0.0f};
    bool queued = false;                             // in the list of colliders the next sync looks at
    std::uint32_t watchSlot = 0;                     // of its transform's watch
    btTransform local = btTransform::getIdentity();  // pose in the body's frame, when a compound child

    /// Has a Bullet object of its own rather than being part of its body's shape.
    bool ownObject() const { return body == nullptr || trigger || concave || controller != nullptr; }
    /// Takes part in the world now.
    bool live() const;
};

/// A registered rigid body's Bullet side.
struct BodyBinding : ObjectTag {
    BodyBinding() : ObjectTag(TagKind::Body) {}

    PhysicsWorld::Impl* world = nullptr;
    Rigidbody* rb = nullptr;
    const Transform* transform = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btCollisionShape> placeholder;  // a body with no solid collider still needs a shape
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderBinding*> members;  // every collider attached to the body
    std::vector<ColliderBinding*> solids;   // children of the compound, in child order
    ColliderBinding* direct = nullptr;      // the one solid collider used as the body's shape
    bool inWorld = false;                   // in Bullet's world
    bool parked = false;                    // built but left out of it: kinematic, nothing solid
    bool rebuild = true;
    std::uint32_t seenVersion = 0;
    std::uint32_t watchSlot = 0;             // of its transform's watch
    btVector3 stepVelocity{0, 0, 0};         // before the last step, for relative velocities
    std::vector<JointBinding*> joints;       // joints whose constraint holds this body now
    std::vector<VehicleBinding*> vehicles;   // vehicles whose wheels drive this body now
    std::vector<BodyBinding*> partners;      // bodies a joint joins it to, linked or not
    std::vector<BodyBinding*> nextPartners;  // scratch of refreshJoints
    Vec3 com{0.0f};  // centre of mass from the object's origin, local axes, scaled; Bullet's origin

    bool dynamic() const;
    /// Registered and built: in Bullet's world or parked beside it.
    bool present() const { return inWorld || parked; }
    bool joinedTo(const BodyBinding& other) const {
        for (const BodyBinding* p : partners) {
            if (p == &other) return true;
        }
        return false;
    }
};

/// A registered joint's Bullet side. The constraint exists only while it is in the Bullet world,
/// so a joint that comes back starts without the impulses of its last life.
struct JointBinding {
    PhysicsWorld::Impl* world = nullptr;
    CharacterJoint* joint = nullptr;
    std::size_t index = 0;  // in the world's joint list
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyBinding* own = nullptr;  // the bodies it links, while it does
    BodyBinding* connected = nullptr;
};

/// A registered vehicle's Bullet side. Its action (Bullet's raycast vehicle) exists only while it
/// drives a body in the world, so a vehicle that comes back starts with its springs at rest.
struct VehicleBinding {
    PhysicsWorld::Impl* world = nullptr;
    RaycastVehicle* vehicle = nullptr;
    std::size_t index = 0;                          // in the world's vehicle list
    BodyBinding* body = nullptr;                    // the body it drives, while linked
    std::unique_ptr<btVehicleRaycaster> raycaster;  // declared before action: the action goes first
    std::unique_ptr<btRaycastVehicle> action;
    bool rebuild = true;  // wheels changed: build the action again
    bool reset = false;   // springs back at rest before the next step
};

/// Private state of the physics components, for the physics sources.
struct PhysicsAccess {
    static std::unique_ptr<ColliderBinding>& binding(Collider& c) { return c.binding_; }
    static ColliderBinding* bindingOf(const Collider& c) { return c.binding_.get(); }
    static std::unique_ptr<BodyBinding>& binding(Rigidbody& b) { return b.binding_; }
    static BodyBinding* bindingOf(const Rigidbody& b) { return b.binding_.get(); }
    static bool buildShape(const Collider& c, const Vec3& scale, ShapeBuild& out) {
        return c.buildShape(scale, out);
    }
    static std::uint64_t& serial(Collider& c) { return c.serial_; }
    static std::uint64_t serialOf(const Collider& c) { return c.serial_; }
    static std::uint32_t& generation(Collider& c) { return c.generation_; }
    static std::uint32_t generationOf(const Collider& c) { return c.generation_; }
    static Vec3& storedVelocity(Rigidbody& b) { return b.velocity_; }
    static Vec3& storedAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
    static std::unique_ptr<JointBinding>& binding(CharacterJoint& j) { return j.binding_; }
    static JointBinding* bindingOf(const CharacterJoint& j) { return j.binding_.get(); }
    static const CharacterJoint::Frame& ownFrame(const CharacterJoint& j) { return j.ownFrame_; }
    static const CharacterJoint::Frame& connectedFrame(const CharacterJoint& j) { return j.connectedFrame_; }
    static std::unique_ptr<VehicleBinding>& binding(RaycastVehicle& v) { return v.binding_; }
    static VehicleBinding* bindingOf(const RaycastVehicle& v) { return v.binding_.get(); }
    static std::vector<RaycastVehicle::Wheel>& wheels(RaycastVehicle& v) { return v.wheels_; }
    static const std::vector<RaycastVehicle::AntiRollBar>& bars(const RaycastVehicle& v) { return v.bars_; }
};

/// Bullet's damping factor that makes a fixed step keep max(0, 1 - drag * dt) of the velocity.
float dampingFor(float drag);

}  // namespace kestrel::engine::detail

namespace kestrel::engine {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    /// One pair of colliders in contact during a step; lo has the smaller serial.
    struct Pair {
        std::uint64_t lo = 0, hi = 0;
        bool trigger = false;
        std::uint32_t loGeneration = 0, hiGeneration = 0;
        Ref<Collider> a, b;  // lo, hi
    };
    /// A pair in touch this step; its contact points are a run of `contactPoints`.
    struct Found {
        Pair pair;
        std::uint32_t firstContact = 0, contactCount = 0;  // normals towards a
        Vec3 velocityA{0.0f}, velocityB{0.0f};
    };
    /// One manifold point or trigger overlap, before the merge by pair.
    struct Touch {
        Pair pair;
        std::uint32_t order = 0;  // as found, to keep equal pairs in that order
        ContactPoint point;
        bool hasPoint = false;
        Vec3 velocityA{0.0f}, velocityB{0.0f};
    };

    /// Bullet's dispatcher with our near callback for trigger pairs (PhysicsTriggers.cpp).
    struct Dispatcher final : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* config, Impl& owner);
        Impl& owner;
        btManifoldArray manifolds;  // scratch of the near callback
    };

    /// Bullet's world, which looks for the hit boxes' touches right after its own pairs'.
    struct StepWorld final : btDiscreteDynamicsWorld {
        StepWorld(Dispatcher& d, btBroadphaseInterface& b, btConstraintSolver& s, btCollisionConfiguration& c,
                  Impl& owner)
            : btDiscreteDynamicsWorld(&d, &b, &s, &c), owner(owner) {}
        void performDiscreteCollisionDetection() override;
        Impl& owner;
    };

    // ---- Bullet ------------------------------------------------------------------------------
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world;
    PairFilter filter;
    // Hit boxes (Collider::hitBox): a world of their own that queries look into after the main
    // one, and a dispatcher of their own for their touches with the main world's bodies, so that
    // those touches never reorder the main world's contacts.
    Dispatcher hitBoxDispatcher;
    btNullPairCache hitBoxPairCache;
    btDbvtBroadphase hitBoxBroadphase;
    btCollisionWorld hitBoxWorld;
    /// A hit box and a main-world object whose boxes overlap: proxy 0 has the smaller id, as in
    /// Bullet's pair cache. Lives while the boxes overlap, and with it the pair's contact state.
    std::vector<btBroadphasePair> hitBoxPairs;
    std::vector<btBroadphaseProxy*> hitBoxScratch;  // hit boxes near one object
    std::vector<std::uint8_t> hitBoxPairSeen;       // by pair, this step
    bool hitBoxesApart = false;                     // PhysicsWorld::setHitBoxesApart

    /// A transform that colliders or bodies sit on; its changes queue them for the next sync.
    struct Watch {
        const Transform* transform = nullptr;
        std::vector<detail::ColliderBinding*> colliders;
        std::vector<detail::BodyBinding*> bodies;
        bool dirty = false;
    };

    // ---- Our state ---------------------------------------------------------------------------
    std::vector<Watch> watches;                    // by slot - 1
    std::vector<std::uint32_t> freeWatches;        // slots to reuse
    std::vector<std::uint32_t> dirtyWatches;       // changed since the last sync
    std::vector<detail::ColliderBinding*> queued;  // flagged since the last sync (queued set)
    std::array<std::uint32_t, 32> collideRows{};   // row n: layers that layer n collides with
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<detail::ColliderBinding*> colliders;
    std::vector<detail::BodyBinding*> bodies;
    std::uint64_t nextSerial = 1;
    bool filtersDirty = false;
    bool bodiesDirty = false;                       // some body waits for a rebuild
    bool boxesByStep = false;                       // sync runs for the step, which updates boxes
    std::vector<Pair> pairs;                        // in contact after the last step, sorted by key
    std::vector<detail::ColliderBinding*> changed;  // scratch of sync
    std::vector<detail::BodyBinding*> movedBodies;  // scratch of sync
    // Scratch of the contact pass, kept from step to step so that it allocates nothing once warm.
    std::vector<Touch> touches;
    std::vector<Found> found;
    std::vector<ContactPoint> contactPoints;
    /// A contact event waiting for delivery after the step.
    struct PendingEvent {
        detail::ContactEventKind kind;
        Ref<Collider> a, b;
        std::uint32_t firstContact = 0, contactCount = 0;  // in contactPoints, normals towards a
        Vec3 velocityA{0.0f}, velocityB{0.0f};
    };
    std::vector<PendingEvent> events;
    /// What a collision hook receives, filled anew for each call (its points keep their memory).
    Collision collisionScratch;
    std::vector<detail::JointBinding*> joints;
    bool jointsDirty = false;  // some joint may have to join or leave the Bullet world
    std::vector<detail::VehicleBinding*> vehicles;
    bool vehiclesDirty = false;  // some vehicle may have to start or stop driving its body
    std::vector<std::pair<int, detail::BodyBinding*>> writeOrder;  // scratch of writeBack: depth, body
    /// Trigger pairs the near callback found overlapping during this step.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggerOverlaps;

    // ---- Registration ------------------------------------------------------------------------
    void addCollider(Collider& c);
    void removeCollider(detail::ColliderBinding& b);
    void addBody(Rigidbody& rb);
    void removeBody(detail::BodyBinding& bb);
    void detachFromBody(detail::ColliderBinding& b);
    void takeOutOfWorld(detail::BodyBinding& bb);
    void removeOwnObject(detail::ColliderBinding& b);
    void addJoint(CharacterJoint& j);
    void removeJoint(detail::JointBinding& jb);
    void addVehicle(RaycastVehicle& v);
    void removeVehicle(detail::VehicleBinding& vb);

    // ---- Sync --------------------------------------------------------------------------------
    void sync();
    /// The next sync looks at this collider whatever its transform did (flags set outside sync).
    void enqueue(detail::ColliderBinding& b);
    void watch(detail::ColliderBinding& b);
    void unwatch(detail::ColliderBinding& b);
    void watch(detail::BodyBinding& bb);
    void unwatch(detail::BodyBinding& bb);
    Watch& watchOf(const Transform& t);
    void releaseWatch(std::uint32_t slot);
    static void transformChanged(std::uint32_t slot);
    static void transformGone(std::uint32_t slot);
    detail::BodyBinding* findBody(const Collider& c) const;
    void rebuildCollider(detail::ColliderBinding& b);
    void rebuildBody(detail::BodyBinding& bb);
    void placeCollider(detail::ColliderBinding& b);
    void placeBody(detail::BodyBinding& bb);
    void enterWorld(detail::BodyBinding& bb);
    /// Where Bullet's body belongs for its transform: at the centre of mass.
    btTransform bodyPoseOf(const detail::BodyBinding& bb) const;
    btTransform colliderPose(const detail::ColliderBinding& b) const;
    void refreshFilters();
    detail::FilterInfo layerFilter(int layer) const;
    void wakeAround(const btCollisionObject& object);
    void refreshJoints();
    void link(detail::JointBinding& jb, detail::BodyBinding& own, detail::BodyBinding& connected);
    void unlink(detail::JointBinding& jb);
    void refreshVehicles();
    void linkVehicle(detail::VehicleBinding& vb, detail::BodyBinding& bb);
    void unlinkVehicle(detail::VehicleBinding& vb);
    /// The pair filter's answers for this body's objects changed: they meet the broadphase again.
    void refilter(detail::BodyBinding& bb);
    /// The world a collider's own object lives in.
    btCollisionWorld& worldOf(const detail::ColliderBinding& b) { return b.apart ? hitBoxWorld : world; }
    /// Some hit box lives apart (queries look there too).
    bool hitBoxesPresent() const { return hitBoxWorld.getNumCollisionObjects() > 0; }
    /// Adds a collider's own object to its world (a hit box's proxy takes the main world's next id).
    void addOwnObject(detail::ColliderBinding& b);
    /// Ends the hit-box pairs of an object about to leave its world.
    void forgetHitBoxPairs(const btCollisionObject& object);

    // ---- Step --------------------------------------------------------------------------------
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    void step(float dt);
    /// The hit boxes' touches with the main world's bodies and controllers, found as Bullet's
    /// pair search would have found them, on the poses and boxes of the step's collision pass.
    void touchHitBoxes();
    void writeBack();
    /// The wheels' pushes for the coming step, from the bodies' poses of the last one.
    void driveVehicles(float dt);
    /// Copies what the wheels did in the step into their vehicles' readings.
    void collectVehicles();
    /// This step's pairs into `found` (sorted by pair) and their points into `contactPoints`.
    void gatherContacts();
    void dispatchContacts();
    Vec3 velocityOf(const detail::ColliderBinding& b) const;
    bool eventAllowed(const detail::ColliderBinding& a, const detail::ColliderBinding& b) const;

    // ---- Lookups -----------------------------------------------------------------------------
    /// The collider behind a Bullet object and, for a compound body, the child index; null if none.
    static detail::ColliderBinding* colliderAt(const btCollisionObject* object, int childIndex);
    /// Whether a character controller's sweeps stop at this object.
    bool blocksController(const detail::ColliderBinding& controller, const btCollisionObject* object) const;
};

}  // namespace kestrel::engine
