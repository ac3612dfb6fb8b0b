#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

using detail::BodyBinding;
using detail::ColliderBinding;
using detail::layerBit;
using detail::ObjectTag;
using detail::PhysicsAccess;
using detail::TagKind;
using detail::toBt;
using detail::toVec;

bool PhysicsWorld::Impl::blocksController(const ColliderBinding& cc, const btCollisionObject* object) const {
    if (object == cc.object.get()) return false;
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag || (tag->filter.layerBits & cc.filter.collideBits) == 0) return false;
    // What the character carries (its own child colliders) never stops it.
    const Transform& self = cc.collider->transform();
    if (tag->kind == TagKind::Collider) {
        auto* b = static_cast<const ColliderBinding*>(tag);
        if (b->trigger || (b->body && b->body->dynamic())) return false;
        return !b->collider->transform().isChildOf(self);
    }
    auto* bb = static_cast<const BodyBinding*>(tag);
    if (bb->dynamic() || bb->solids.empty()) return false;
    return !bb->rb->transform().isChildOf(self);
}

namespace {

constexpr int kMaxSlides = 5;
constexpr float kMinMove = 1e-5f;
// Small distances of the probes that read the face under a contact.
constexpr float kProbeReach = 0.05f;
constexpr float kProbeInset = 0.01f;
constexpr float kProbeBelow = 0.02f;
// The rounded bottom may rest on an edge while its contact normal stays at least this upright;
// below that the capsule is beside the edge rather than on it.
constexpr float kEdgeStand = 0.3f;

struct SweepHit {
    float distance = 0.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    const btCollisionObject* object = nullptr;
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsWorld::Impl& w, const ColliderBinding& c, const btVector3& d)
        : world(w), self(c), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.blocksController(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.fuzzyZero()) return m_closestHitFraction;
        n.normalize();
        // Surfaces the capsule moves along or away from do not stop it (it may start touching them).
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (const ColliderBinding* c = PhysicsWorld::Impl::colliderAt(r.m_hitCollisionObject, child)) {
            if ((layerBit(c->seenLayer) & self.filter.collideBits) == 0) return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        point = r.m_hitPointLocal;  // world space, despite the name
        normal = n;
        object = r.m_hitCollisionObject;
        return r.m_hitFraction;
    }

    const PhysicsWorld::Impl& world;
    const ColliderBinding& self;
    btVector3 dir;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    const btCollisionObject* object = nullptr;
};

struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    DeepestContact(const PhysicsWorld::Impl& w, const ColliderBinding& c) : world(w), self(c) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.blocksController(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = -cp.getDistance();
        if (d <= depth) return 0;
        depth = d;
        // Bullet's normal points from the second object towards the first.
        normal = w0->getCollisionObject() == self.object.get() ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }

    const PhysicsWorld::Impl& world;
    const ColliderBinding& self;
    float depth = 0.0f;
    btVector3 normal{0, 0, 0};
};

struct MoveResult {
    Vec3 pos{0.0f};
    CollisionFlags flags = CollisionFlags::None;
    bool invalidStep = false;  // the step-up ended on ground too steep to stand on
};

// Collide-and-slide in three passes, as character movers usually do it: up (by the step offset
// when walking), along, then down by as much again, so a step no higher than stepOffset is
// climbed and the capsule comes back to the ground otherwise.
class Mover {
  public:
    Mover(PhysicsWorld::Impl& world, const ColliderBinding& self, const btCapsuleShape& shape, float skin,
          float stepOffset, float slopeLimit)
        : world_(world),
          self_(self),
          shape_(shape),
          skin_(skin),
          stepOffset_(stepOffset),
          cosLimit_(std::cos(slopeLimit * math::kDeg2Rad) - 1e-4f),
          halfHeight_(shape.getHalfHeight() + shape.getRadius()) {}

    MoveResult move(const Vec3& from, const Vec3& motion, bool stepping) const {
        MoveResult r;
        Vec3 pos = from;
        const float foot = pos.y - halfHeight_;
        float up = std::max(motion.y, 0.0f);
        float down = std::max(-motion.y, 0.0f);
        float stepUp = stepping ? stepOffset_ : 0.0f;

        float rise = up + stepUp;
        float risen = 0.0f;
        if (rise > 0.0f) {
            SweepHit h;
            if (sweep(pos, math::kUp, rise + skin_, h)) {
                risen = std::clamp(h.distance - skin_, 0.0f, rise);
                if (up > 0.0f && risen < up) r.flags |= CollisionFlags::Above;
            } else {
                risen = rise;
            }
            pos.y += risen;
        }
        float stepTaken = std::clamp(risen - up, 0.0f, stepUp);

        pos = slideAlong(pos, Vec3(motion.x, 0.0f, motion.z), foot, r);

        float fall = down + stepTaken;
        if (fall > 0.0f) pos = slideDown(pos, fall, stepTaken > 0.0f, foot, r);
        r.pos = pos;
        return r;
    }

    /// Pushes the capsule out of what moved into it (or what it was placed in), to a skin away.
    Vec3 depenetrate(Vec3 pos) const {
        btCollisionObject& self = *self_.object;
        for (int i = 0; i < 4; ++i) {
            self.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
            DeepestContact cb(world_, self_);
            world_.world.contactTest(&self, cb);
            if (cb.depth < 1e-3f) break;
            pos += toVec(cb.normal) * (cb.depth + skin_);
        }
        return pos;
    }

  private:
    bool sweep(const Vec3& from, const Vec3& dir, float length, SweepHit& hit) const {
        SweepCallback cb(world_, self_, toBt(dir));
        btTransform a(btQuaternion::getIdentity(), toBt(from));
        btTransform b(btQuaternion::getIdentity(), toBt(from + dir * length));
        world_.world.convexSweepTest(&shape_, a, b, cb);
        if (!cb.object) return false;
        hit.distance = cb.m_closestHitFraction * length;
        hit.point = toVec(cb.point);
        hit.normal = toVec(cb.normal);
        hit.object = cb.object;
        return true;
    }

    /// One step of a slide: what it met, the direction it went and the part of the motion left.
    struct Step {
        SweepHit hit;
        Vec3 dir{0.0f};
        Vec3 rest{0.0f};
    };

    /// Moves pos along motion until a skin short of what it meets. False when it meets nothing
    /// (the whole motion is taken); otherwise `step` says what stopped it.
    bool advance(Vec3& pos, const Vec3& motion, Step& step) const {
        const float len = math::length(motion);
        step.dir = motion / len;
        if (!sweep(pos, step.dir, len + skin_, step.hit)) {
            pos += motion;
            return false;
        }
        const float travel = std::clamp(step.hit.distance - skin_, 0.0f, len);
        pos += step.dir * travel;
        step.rest = step.dir * (len - travel);
        return true;
    }

    /// The normal of the face a short ray from `from` to `to` meets on the object hit; the sweep's
    /// normal when it meets nothing. The sweep's normal at an edge is the rounded capsule's, which
    /// says nothing about whether the face under it is a floor or a wall.
    Vec3 faceNormal(const SweepHit& hit, const Vec3& from, const Vec3& to) const {
        btVector3 a = toBt(from), b = toBt(to);
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        auto* object = const_cast<btCollisionObject*>(hit.object);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), a),
                                        btTransform(btQuaternion::getIdentity(), b), object,
                                        object->getCollisionShape(), object->getWorldTransform(), cb);
        if (!cb.hasHit() || cb.m_hitNormalWorld.fuzzyZero()) return hit.normal;
        return toVec(cb.m_hitNormalWorld.normalized());
    }

    Vec3 slideAlong(Vec3 pos, Vec3 motion, float foot, MoveResult& r) const {
        const Vec3 wanted = motion;
        Vec3 lastNormal(0.0f);
        for (int i = 0; i < kMaxSlides && math::length(motion) > kMinMove; ++i) {
            Step step;
            if (!advance(pos, motion, step)) break;
            const SweepHit& h = step.hit;
            const Vec3& dir = step.dir;
            const Vec3& rest = step.rest;
            Vec3 n = h.normal;
            bool wall = n.y < cosLimit_;
            Vec3 across = math::normalized(Vec3(dir.x, 0.0f, dir.z));
            if (!wall && h.point.y > foot + stepOffset_ + skin_ && across != Vec3(0.0f)) {
                // Touched above the step height with a walkable-looking normal: a ramp, or the
                // edge of something too tall to step onto. The face just below the contact tells.
                Vec3 probe = h.point - math::kUp * kProbeBelow;
                wall =
                    faceNormal(h, probe - across * kProbeReach, probe + across * kProbeReach).y < cosLimit_;
            }
            if (wall) {
                // Walls and steep ground stop the character without lifting it.
                Vec3 flat(n.x, 0.0f, n.z);
                n = math::length(flat) > 1e-4f ? math::normalized(flat) : -across;
                r.flags |= CollisionFlags::Sides;
            }
            Vec3 next = rest - n * math::dot(rest, n);
            if (i > 0 && math::dot(next, lastNormal) < 0.0f) {
                // In a corner: only the crease between the two surfaces is left.
                Vec3 crease = math::cross(lastNormal, n);
                float cl = math::length(crease);
                next = cl > 1e-4f ? crease * (math::dot(rest, crease) / (cl * cl)) : Vec3(0.0f);
            }
            lastNormal = n;
            if (math::dot(next, wanted) <= 0.0f) break;
            motion = next;
        }
        return pos;
    }

    Vec3 slideDown(Vec3 pos, float fall, bool stepped, float foot, MoveResult& r) const {
        Vec3 motion(0.0f, -fall, 0.0f);
        const Vec3 wanted = motion;
        for (int i = 0; i < kMaxSlides && math::length(motion) > kMinMove; ++i) {
            Step step;
            if (!advance(pos, motion, step)) break;
            const SweepHit& h = step.hit;
            const Vec3& rest = step.rest;
            // Read the face under the contact a little outwards from the capsule's axis, so that
            // the rounded bottom resting on a step's edge finds the step's top.
            Vec3 outwards(h.point.x - pos.x, 0.0f, h.point.z - pos.z);
            Vec3 probe = h.point + math::normalized(outwards) * kProbeInset;
            Vec3 ground = faceNormal(h, probe + math::kUp * kProbeReach, probe - math::kUp * kProbeReach);
            if (ground.y >= cosLimit_ && h.normal.y >= kEdgeStand) {
                // Landing on something higher than a step above where the move began means the
                // step-up carried the capsule onto an edge it could not have climbed.
                if (stepped && h.point.y > foot + stepOffset_ + skin_) r.invalidStep = true;
                r.flags |= CollisionFlags::Below;
                break;
            }
            // Too steep to stand on: slide down along it.
            r.flags |= CollisionFlags::Sides;
            if (stepped) r.invalidStep = true;
            motion = rest - h.normal * math::dot(rest, h.normal);
            if (math::dot(motion, wanted) <= 0.0f) break;
        }
        return pos;
    }

    PhysicsWorld::Impl& world_;
    const ColliderBinding& self_;
    const btCapsuleShape& shape_;
    float skin_;
    float stepOffset_;
    float cosLimit_;
    float halfHeight_;
};

}  // namespace

CollisionFlags CharacterController::move(const Vec3& displacement) {
    ColliderBinding* b = PhysicsAccess::bindingOf(*this);
    if (!b || !isActiveAndEnabled()) return CollisionFlags::None;
    PhysicsWorld::Impl& world = *b->world;
    world.sync();  // sees what code moved this frame, the character included
    if (!b->shape || !b->object || !b->inWorld) return CollisionFlags::None;

    Mover mover(world, *b, static_cast<const btCapsuleShape&>(*b->shape), skinWidth_, stepOffset_,
                slopeLimit_);
    Vec3 start = toVec(b->object->getWorldTransform().getOrigin());
    Vec3 pos = mover.depenetrate(start);
    bool stepping = grounded_ && stepOffset_ > 0.0f &&
                    math::length(Vec3(displacement.x, 0.0f, displacement.z)) > kMinMove;
    MoveResult r = mover.move(pos, displacement, stepping);
    if (stepping && r.invalidStep) r = mover.move(pos, displacement, false);

    Transform& t = transform();
    t.setPosition(r.pos - center() * t.lossyScale());
    b->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(r.pos)));
    world.world.updateSingleAabb(b->object.get());
    (void)t.position();
    b->seenVersion = t.version();
    b->moved = false;

    float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? (r.pos - start) / dt : Vec3(0.0f);
    flags_ = r.flags;
    grounded_ = any(flags_, CollisionFlags::Below);
    return flags_;
}

void CharacterController::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

void CharacterController::setHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    shapeChanged();
}

void CharacterController::setSlopeLimit(float degrees) {
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
}

void CharacterController::setSkinWidth(float width) {
    skinWidth_ = std::max(width, 0.0f);
}

bool CharacterController::buildShape(const Vec3& scale, detail::ShapeBuild& out) const {
    Vec3 s = glm::abs(scale);
    float r = std::max(radius_ * std::max(s.x, s.z), 1e-3f);
    float cylinder = std::max(0.0f, height_ * s.y - 2.0f * r);
    out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    return true;
}

}  // namespace kestrel::engine
