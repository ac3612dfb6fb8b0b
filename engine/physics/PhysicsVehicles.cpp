// The world's vehicles. A vehicle's wheels (Bullet's raycast vehicle) drive its body exactly
// while the body is in the world and dynamic. Links are made in sync, after the bodies are
// rebuilt; unlinks happen at once, as the body leaves the world.
//
// The wheels act at the start of each step, before Bullet's own: they read the component's
// controls, cast from the body's pose of the last step and push it, and the step then adds
// gravity and contacts and moves it. (As a Bullet action they would push after the move, and a
// car at rest would read a velocity of g * dt upwards between steps.) The world copies the
// wheels' readings out after the step; nothing outside the physics runs inside it.
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrel::engine {

using detail::BodyBinding;
using detail::ColliderBinding;
using detail::layerBit;
using detail::ObjectTag;
using detail::PhysicsAccess;
using detail::toBt;
using detail::toQuat;
using detail::toVec;
using detail::VehicleBinding;

namespace {

// Bullet's wheel frame for our axes: rays down -Y and the axle along -X, which makes Bullet's
// wheel forward (up x axle) +Z and its positive steering a turn towards +X.
const btVector3 kWheelDown(0.0f, -1.0f, 0.0f);
const btVector3 kWheelAxle(-1.0f, 0.0f, 0.0f);
constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// Nearest solid hit on the wheels' layers that is not part of the vehicle's own body.
struct WheelRay final : btCollisionWorld::RayResultCallback {
    WheelRay(std::uint32_t mask, const Rigidbody* own) : mask(mask), own(own) {
        // Meshes and terrain are one-sided, as the queries see them. Bullet's default cast
        // against boxes and other convex shapes misses by decimetres on large ones (a 3 km
        // ground slab): a wheel standing on it would bounce. GJK's is exact enough.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* tag = static_cast<const ObjectTag*>(
            static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        return tag && (tag->filter.layerBits & mask) != 0 && !tag->filter.trigger && tag->filter.body != own;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // A compound body's child comes by index; a concave shape's triangle index means nothing here.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderBinding* c = PhysicsWorld::Impl::colliderAt(r.m_collisionObject, child);
        if (!c || (layerBit(c->seenLayer) & mask) == 0 || c->trigger || (c->body && c->body->rb == own)) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!normal.fuzzyZero()) normal.normalize();
        return r.m_hitFraction;
    }
    std::uint32_t mask;
    const Rigidbody* own;
    ColliderBinding* hit = nullptr;
    btVector3 normal{0, 1, 0};
};

// Casts the wheels' rays for one vehicle and remembers what each wheel stood on. Bullet casts
// once per wheel, in wheel order, in every update; the action restarts the count.
struct WheelRaycaster final : btVehicleRaycaster {
    WheelRaycaster(btCollisionWorld& world, const Rigidbody& own) : world(world), own(&own) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        WheelRay ray(mask, own);
        world.rayTest(from, to, ray);
        if (next < hits.size()) hits[next] = ray.hit;
        ++next;
        if (!ray.hit) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, ray.m_closestHitFraction);
        result.m_hitNormalInWorld = ray.normal;
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

    btCollisionWorld& world;
    const Rigidbody* own;
    std::uint32_t mask = 0;
    std::vector<ColliderBinding*> hits;  // per wheel, as of the last update
    std::size_t next = 0;
};

// Bullet's raycast vehicle, fed from the component before each update and with anti-roll bars
// after it. The world runs it itself (drive), never as an action inside Bullet's step.
class WheelAction final : public btRaycastVehicle {
  public:
    WheelAction(const btVehicleTuning& tuning, btRigidBody* chassis, WheelRaycaster& raycaster,
                PhysicsWorld::Impl& world, VehicleBinding& binding)
        : btRaycastVehicle(tuning, chassis, &raycaster),
          raycaster_(raycaster),
          world_(world),
          binding_(binding) {
        setCoordinateSystem(0, 1, 2);
    }

    void updateAction(btCollisionWorld* /*world*/, btScalar dt) override { drive(dt); }

    void drive(float dt) {
        btRigidBody& body = *getRigidBody();
        // A sleeping body would bank the springs' impulses without moving (linked bodies never
        // sleep; this keeps it so whatever changes that).
        if (!body.isActive()) return;
        RaycastVehicle& vehicle = *binding_.vehicle;
        auto& wheels = PhysicsAccess::wheels(vehicle);
        if (binding_.reset) {
            resetSuspension();
            binding_.reset = false;
        }
        int layer = binding_.body->rb->gameObject().layer();
        raycaster_.mask = std::uint32_t(vehicle.wheelLayerMask) & world_.collideRows[std::size_t(layer & 31)];
        raycaster_.next = 0;
        for (int i = 0; i < getNumWheels(); ++i) {
            const auto& w = wheels[std::size_t(i)];
            setSteeringValue(w.steering * math::kDeg2Rad, i);
            applyEngineForce(w.drive, i);
            setBrake(w.brake * dt, i);  // Bullet's brake is the impulse it may use in one step
        }
        updateVehicle(dt);
        antiRoll(vehicle, dt);
    }

  private:
    // A wheel off the ground hangs at its rest length: Bullet's ray reaches no further.
    static float compressionOf(const btWheelInfo& w) {
        return w.m_raycastInfo.m_isInContact
                   ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength
                   : 0.0f;
    }

    // Each bar turns the body against the difference in its springs' compression, pushing the
    // shorter side up and the longer side down by the same amount: a couple, so it never lifts
    // the car, and it still holds when one wheel has left the ground (a real bar would let go
    // there; an arcade car is better kept on its wheels). Bars whose wheels are both in the air
    // do nothing.
    void antiRoll(const RaycastVehicle& vehicle, float dt) {
        const auto& bars = PhysicsAccess::bars(vehicle);
        if (bars.empty()) return;
        btRigidBody& body = *getRigidBody();
        const btVector3 up = body.getCenterOfMassTransform().getBasis().getColumn(1);
        const btVector3 centre = body.getCenterOfMassPosition();
        for (const auto& bar : bars) {
            const btWheelInfo& l = m_wheelInfo[bar.left];
            const btWheelInfo& r = m_wheelInfo[bar.right];
            if (!l.m_raycastInfo.m_isInContact && !r.m_raycastInfo.m_isInContact) continue;
            float push = bar.stiffness * dt * (compressionOf(l) - compressionOf(r));
            body.applyImpulse(up * push, l.m_raycastInfo.m_hardPointWS - centre);
            body.applyImpulse(up * -push, r.m_raycastInfo.m_hardPointWS - centre);
        }
    }

    WheelRaycaster& raycaster_;
    PhysicsWorld::Impl& world_;
    VehicleBinding& binding_;
};

}  // namespace

void PhysicsWorld::addVehicle(RaycastVehicle& v) {
    impl_->addVehicle(v);
}
void PhysicsWorld::removeVehicle(RaycastVehicle& v) {
    if (VehicleBinding* vb = PhysicsAccess::bindingOf(v)) impl_->removeVehicle(*vb);
}
void PhysicsWorld::Impl::addVehicle(RaycastVehicle& v) {
    auto& slot = PhysicsAccess::binding(v);
    if (slot) return;
    slot = std::make_unique<VehicleBinding>();
    VehicleBinding& vb = *slot;
    vb.world = this;
    vb.vehicle = &v;
    vb.index = vehicles.size();
    vehicles.push_back(&vb);
    vehiclesDirty = true;
}

void PhysicsWorld::Impl::removeVehicle(VehicleBinding& vb) {
    unlinkVehicle(vb);
    std::size_t i = vb.index;
    vehicles[i] = vehicles.back();
    vehicles[i]->index = i;
    vehicles.pop_back();
    PhysicsAccess::binding(*vb.vehicle).reset();  // frees vb
}

void PhysicsWorld::Impl::refreshVehicles() {
    for (VehicleBinding* vb : vehicles) {
        RaycastVehicle& v = *vb->vehicle;
        auto* rb = v.gameObject().getComponent<Rigidbody>();
        BodyBinding* bb = rb ? PhysicsAccess::bindingOf(*rb) : nullptr;
        bool wanted = bb && bb->inWorld && bb->dynamic() && v.wheelCount() > 0;
        if (vb->action && (!wanted || vb->body != bb || vb->rebuild)) unlinkVehicle(*vb);
        if (wanted && !vb->action) linkVehicle(*vb, *bb);
    }
    vehiclesDirty = false;  // unlink above flags it; the pass has settled every vehicle
}

void PhysicsWorld::Impl::linkVehicle(VehicleBinding& vb, BodyBinding& bb) {
    RaycastVehicle& v = *vb.vehicle;
    auto raycaster = std::make_unique<WheelRaycaster>(world, *bb.rb);
    raycaster->hits.assign(std::size_t(v.wheelCount()), nullptr);
    btRaycastVehicle::btVehicleTuning tuning;
    auto action = std::make_unique<WheelAction>(tuning, bb.body.get(), *raycaster, *this, vb);
    // Mounts are given from the object's origin; Bullet's body sits at the centre of mass.
    const Vec3 scale = bb.transform->lossyScale();
    for (int i = 0; i < v.wheelCount(); ++i) {
        const WheelSettings& s = v.settings(i);
        tuning.m_suspensionStiffness = s.stiffness;
        tuning.m_suspensionCompression = s.compressionDamping;
        tuning.m_suspensionDamping = s.reboundDamping;
        tuning.m_maxSuspensionTravelCm = s.travel * 100.0f;
        tuning.m_frictionSlip = s.friction;
        tuning.m_maxSuspensionForce = s.maxSuspensionForce;
        btWheelInfo& info = action->addWheel(toBt(s.mount * scale - bb.com), kWheelDown, kWheelAxle,
                                             s.restLength, s.radius, tuning, false);
        info.m_rollInfluence = s.rollInfluence;
    }
    action->resetSuspension();
    // A car at rest on its springs must not fall asleep: see WheelAction::updateAction.
    bb.body->forceActivationState(DISABLE_DEACTIVATION);
    vb.raycaster = std::move(raycaster);
    vb.action = std::move(action);
    vb.body = &bb;
    vb.rebuild = false;
    vb.reset = false;
    bb.vehicles.push_back(&vb);
}

void PhysicsWorld::Impl::unlinkVehicle(VehicleBinding& vb) {
    if (!vb.action) return;
    BodyBinding& bb = *vb.body;
    std::erase(bb.vehicles, &vb);
    if (bb.vehicles.empty()) bb.body->forceActivationState(ACTIVE_TAG);
    vb.action.reset();
    vb.raycaster.reset();
    vb.body = nullptr;
    vehiclesDirty = true;
}

void PhysicsWorld::Impl::driveVehicles(float dt) {
    for (VehicleBinding* vb : vehicles) {
        if (vb->action) static_cast<WheelAction&>(*vb->action).drive(dt);
    }
}

void PhysicsWorld::Impl::collectVehicles() {
    for (VehicleBinding* vb : vehicles) {
        if (!vb->action) continue;
        btRaycastVehicle& action = *vb->action;
        const auto& raycaster = static_cast<const WheelRaycaster&>(*vb->raycaster);
        auto& wheels = PhysicsAccess::wheels(*vb->vehicle);
        const btRigidBody& body = *action.getRigidBody();
        // Where the step left the body: the wheels are shown under it, at the lengths they cast.
        const btTransform& pose = body.getCenterOfMassTransform();
        const Quat chassis = toQuat(pose.getRotation());
        for (int i = 0; i < action.getNumWheels(); ++i) {
            btWheelInfo& info = action.getWheelInfo(i);
            // Kept within one turn, so a long drive never costs the spin its precision.
            info.m_rotation = std::fmod(info.m_rotation, kTurn);
            if (info.m_rotation < 0.0f) info.m_rotation += kTurn;
            const auto& ray = info.m_raycastInfo;
            const WheelSettings& settings = wheels[std::size_t(i)].settings;
            WheelState& s = wheels[std::size_t(i)].state;
            s.grounded = ray.m_isInContact;
            s.contactPoint = toVec(ray.m_contactPointWS);
            s.contactNormal = toVec(ray.m_contactNormalWS);
            ColliderBinding* under =
                std::size_t(i) < raycaster.hits.size() ? raycaster.hits[std::size_t(i)] : nullptr;
            s.ground = s.grounded && under ? under->collider : nullptr;
            s.suspensionLength = ray.m_suspensionLength;
            s.compression = settings.restLength - ray.m_suspensionLength;
            s.load = s.grounded ? std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce) : 0.0f;
            s.grip = info.m_skidInfo;
            s.steering = wheels[std::size_t(i)].steering;
            const Quat steer = math::angleAxis(s.steering, math::kUp);
            if (s.grounded) {
                Vec3 axle = chassis * (steer * math::kRight);
                Vec3 velocity = toVec(
                    body.getVelocityInLocalPoint(ray.m_contactPointWS - body.getCenterOfMassPosition()));
                s.sideSlip = math::dot(velocity, axle);
            } else {
                s.sideSlip = 0.0f;
            }
            s.spin = info.m_rotation * math::kRad2Deg;
            s.position = toVec(pose(info.m_chassisConnectionPointCS) +
                               pose.getBasis() * (kWheelDown * ray.m_suspensionLength));
            s.rotation = chassis * steer * math::angleAxis(s.spin, math::kRight);
        }
    }
}

}  // namespace kestrel::engine
