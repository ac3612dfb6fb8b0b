/*
 * Decides each frame where an agent goes and what it shoots at. Update runs four steps in a fixed
 * order: look() picks the enemy, choose() turns the enemy or the idle behaviour into destination_,
 * steer() passes that to the navigation agent, and fight() turns the body and aims the gun. The
 * steps communicate through members: an empty destination_ means stand still, requested_ remembers
 * the last route asked for, and unseenFor_ tells whether the enemy was visible at the last look.
 */
#include "sdk/squad/BehaviourController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "sdk/squad/AgentGun.h"
#include "sdk/squad/AgentHealth.h"
#include "sdk/squad/CoverFinder.h"
#include "sdk/squad/TargetTracker.h"

#include <algorithm>
#include <cmath>

namespace kestrel::sdk::squad {

void BehaviourController::Awake() {
    // Wander keeps to this position for the agent's whole life, while Search centres on wherever
    // the agent stands.
    home_ = transform().position();
    navigation_ = gameObject().getComponent<engine::NavMeshAgent>();
    rebuildDefaultBehaviours();
}

void BehaviourController::rebuildDefaultBehaviours() {
    // The stored kind takes effect here. Progress of the old behaviour is dropped with it, so a
    // patrol starts again at its first point and a near item is chosen anew.
    running_ = idleBehaviour_;
    patrolIndex_ = 0;
    destination_.reset();
    heldItem_.reset();
}

void BehaviourController::Update() {
    look();
    choose();
    steer();
    fight();
}

namespace {

constexpr float kLookEvery = 0.25f;

const engine::Transform& aimPointOf(const TargetTracker& t) {
    if (t.lineOfSightTarget) return *t.lineOfSightTarget;
    if (t.targetPoint) return *t.targetPoint;
    return t.transform();
}

bool alive(const TargetTracker& t) {
    if (!t.isActiveAndEnabled()) return false;
    // An object with no health component counts as alive for as long as its tracker is enabled.
    const auto* health = t.gameObject().getComponent<AgentHealth>();
    return !health || !health->Isdead;
}

}  // namespace

TargetTracker* BehaviourController::enemy() const {
    return static_cast<TargetTracker*>(enemy_.get());
}

void BehaviourController::kill() {
    engaging_ = false;
    enemy_ = nullptr;
    // The path is cleared here because, once this component is disabled, steer() no longer runs to
    // do it.
    destination_.reset();
    if (engine::NavMeshAgent* agent = navigation_.get(); agent && agent->isActiveAndEnabled())
        agent->resetPath();
    requested_.reset();
    setEnabled(false);
}

// Whether the eye sees the point: the first thing the line meets, past the agent's own body, is
// part of the enemy (or nothing is).
static bool sees(const engine::Transform& self, const engine::Vec3& eye, const TargetTracker& enemy,
                 const engine::Vec3& point) {
    const engine::Vec3 along = point - eye;
    const float length = engine::math::length(along);
    // Also keeps the division by length below away from zero.
    if (length < 1e-4f) return true;
    std::vector<engine::RaycastHit> hits = engine::Physics::raycastAll(eye, along / length, length);
    // The order of the hits is not relied on, so they are sorted to make the first foreign one the
    // nearest.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const engine::RaycastHit& hit : hits) {
        const engine::Transform* t = hit.collider ? &hit.collider->transform() : hit.transform();
        if (!t || t->isChildOf(self)) continue;
        return t->isChildOf(enemy.transform());
    }
    return true;
}

void BehaviourController::look() {
    nextLook_ -= engine::Time::deltaTime();
    if (nextLook_ > 0.0f) return;
    // Looking casts a ray per candidate, so it runs about four times a second and the other steps
    // work from the last result.
    nextLook_ = kLookEvery;
    const TargetTracker* tracker = gameObject().getComponent<TargetTracker>();
    if (!tracker) return;
    const engine::Vec3 eye = (tracker->eye ? *tracker->eye : transform()).position();
    TargetTracker* nearest = nullptr;
    float nearestDistance = sightRange;
    bool currentSeen = false;
    for (TargetTracker* other : tracker->enemies()) {
        if (!alive(*other) || &other->gameObject() == &gameObject()) continue;
        const engine::Vec3 point = aimPointOf(*other).position();
        const float distance = engine::math::distance(eye, point);
        // The ray test stands last, so it is spent only on enemies already within range and field
        // of view.
        if (distance > sightRange || !tracker->inFieldOfView(point) || !sees(transform(), eye, *other, point))
            continue;
        if (other == enemy()) currentSeen = true;
        if (distance <= nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    if (TargetTracker* current = enemy(); current && alive(*current) && !currentSeen) {
        // Counts in looks, not frames: with lostSightTime at 3, eleven missed looks give 2.75 s
        // and keep the enemy, and the twelfth reaches 3 s and lets go. Until then another visible
        // enemy is not taken either.
        unseenFor_ += kLookEvery;
        if (unseenFor_ < lostSightTime) return;  // keeps after it a while
    }
    if (nearest) {
        // Forgetting the last request makes steer() ask for a new route even if the new
        // destination lies close to the old one.
        if (nearest != enemy()) requested_.reset();
        enemy_ = nearest;
        unseenFor_ = 0.0f;
        engaging_ = true;
    } else if (enemy_) {
        enemy_ = nullptr;
        engaging_ = false;
        destination_.reset();
    }
}

void BehaviourController::fight() {
    AgentGun* gun = gameObject().getComponent<AgentGun>();
    TargetTracker* target = engaging_ ? enemy() : nullptr;
    if (!target || !alive(*target)) {
        if (gun) gun->holdFire();
        return;
    }
    const engine::Vec3 point = aimPointOf(*target).position();
    // Square on to it, turning at the turn rate.
    engine::Vec3 towards = point - transform().position();
    towards.y = 0.0f;
    if (engine::math::length(towards) > 1e-3f) {
        const engine::Quat facing =
            engine::math::lookRotation(engine::math::normalized(towards), engine::math::kUp);
        // At 360 degrees a second and 60 frames a second the step is 6 degrees; with 90 left,
        // slerp gets 6/90 of the way. The comparison below also covers left being 0, which must
        // not be divided by.
        const float step = turnSpeed * engine::Time::deltaTime();
        const float left = engine::math::angle(transform().rotation(), facing);
        transform().setRotation(
            left <= step ? facing : engine::math::slerp(transform().rotation(), facing, step / left));
    }
    // While the enemy is out of sight the body still turns to it, but no aim is given; the gun
    // drops its aim every frame, so it stops firing without a call to holdFire().
    if (gun && unseenFor_ <= 0.0f) gun->aimAt(point);
}

void BehaviourController::choose() {
    if (engaging_) {
        // From cover when there is some, else within the gun's reach of the enemy.
        destination_.reset();
        const TargetTracker* target = enemy();
        // Engagement requested with no enemy known: the agent stands where it is.
        if (!target) return;
        const engine::Vec3 there = target->transform().position();
        if (const auto* cover = gameObject().getComponent<CoverFinder>()) {
            if (std::optional<engine::Vec3> spot = cover->findCover(aimPointOf(*target).position())) {
                destination_ = *spot;
                return;
            }
        }
        const AgentGun* gun = gameObject().getComponent<AgentGun>();
        // Stays well inside the range so that a small move of the enemy does not stop the fire: a
        // range of 80 gives 56 m. Nearer than that the destination stays empty and the agent holds
        // its ground.
        const float reach = gun ? gun->range * 0.7f : 20.0f;
        if (engine::math::distance(transform().position(), there) > reach) destination_ = there;
        return;
    }
    switch (running_) {
        case IdleBehaviour::Search:
            // A point is kept until reached; choosing one every frame would make the agent change
            // its mind constantly.
            if (!destination_ || reached(*destination_)) chooseRoamPoint(transform().position());
            break;
        case IdleBehaviour::Wander:
            if (!destination_ || reached(*destination_)) chooseRoamPoint(home_);
            break;
        case IdleBehaviour::Patrol: {
            destination_.reset();
            if (patrolPoints.empty()) break;
            // Skip points that are gone; a full round without one leaves the agent standing.
            for (std::size_t tries = 0; tries < patrolPoints.size(); ++tries) {
                // Wraps the index after the last point, and also brings it back in range if the
                // list has become shorter.
                patrolIndex_ %= patrolPoints.size();
                if (engine::Transform* point = patrolPoints[patrolIndex_].get()) {
                    if (reached(point->position())) {
                        ++patrolIndex_;
                        // Moves on to the next point in the same frame. With a single point
                        // already reached, the loop ends and the agent stands there.
                        continue;
                    }
                    destination_ = point->position();
                    break;
                }
                ++patrolIndex_;
            }
            break;
        }
        case IdleBehaviour::MoveToTarget:
            if (engine::GameObject* t = target_.get()) {
                destination_ = t->transform().position();
            } else {
                destination_.reset();
            }
            break;
        case IdleBehaviour::Custom: destination_.reset(); break;
        case IdleBehaviour::Nearitem: {
            // A point held until the agent stands on it; then the next cycle chooses anew.
            if (heldItem_) {
                const engine::NavMeshAgent* agent = navigation_.get();
                const bool arrived =
                    agent ? requested_ && !agent->pathPending() && agent->remainingDistance() < 1.0f
                          : reached(*heldItem_);
                if (arrived) heldItem_.reset();
            }
            if (!heldItem_ && nearItemChoice) {
                const engine::GameObject* t = target_.get();
                heldItem_ = nearItemChoice(t ? t->transform().position() : transform().position());
            }
            destination_ = heldItem_;
            break;
        }
    }
}

void BehaviourController::steer() {
    engine::NavMeshAgent* agent = navigation_.get();
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (!destination_) {
        // Clears only a route that was asked for here, so under Custom a path set by someone else
        // is left alone.
        if (requested_) agent->resetPath();
        requested_.reset();
        return;
    }
    // A target that moves is followed without asking for a new route every frame.
    if (requested_ && engine::math::distance(*requested_, *destination_) < arriveDistance) return;
    if (agent->setDestination(*destination_)) {
        requested_ = destination_;
    } else if (roaming()) {
        destination_.reset();  // off the mesh: another point next frame
    }
}

void BehaviourController::chooseRoamPoint(const engine::Vec3& centre) {
    // Uniform over the disc around the centre, at the agent's own height.
    const float angle = engine::Random::range(0.0f, 360.0f);
    // The square root evens out the density, as area grows with the square of the radius. With a
    // radius of 12, a random value of 0.25 gives 6 m, and the disc within 6 m is a quarter of the
    // whole.
    const float radius = roamRadius * std::sqrt(engine::Random::value());
    const engine::Vec3 offset =
        engine::math::angleAxis(angle, engine::math::kUp) * engine::math::kForward * radius;
    destination_ = engine::Vec3(centre.x + offset.x, transform().position().y, centre.z + offset.z);
}

bool BehaviourController::reached(const engine::Vec3& point) const {
    if (engine::math::horizontalDistance(transform().position(), point) < arriveDistance) return true;
    // A route that ends short of the point (a partial one) ends the leg where it stops.
    const engine::NavMeshAgent* agent = navigation_.get();
    // The exact match ties the route to this point; otherwise the end of an earlier route could
    // count as arrival at a new one.
    return agent && requested_ && *requested_ == point && agent->hasPath() && !agent->pathPending() &&
           agent->remainingDistance() < arriveDistance;
}

}  // namespace kestrel::sdk::squad
