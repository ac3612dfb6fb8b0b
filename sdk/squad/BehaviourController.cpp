#include "sdk/squad/BehaviourController.h"

#include "engine/core/Random.h"

#include <cmath>

namespace kestrel::sdk::squad {

void BehaviourController::Awake() {
    home_ = transform().position();
    navigation_ = gameObject().getComponent<engine::NavMeshAgent>();
    rebuildDefaultBehaviours();
}

void BehaviourController::rebuildDefaultBehaviours() {
    running_ = idleBehaviour_;
    patrolIndex_ = 0;
    destination_.reset();
}

void BehaviourController::Update() {
    choose();
    steer();
}

void BehaviourController::choose() {
    if (engaging_) {
        // The fight is fought where the agent stands.
        destination_.reset();
        return;
    }
    switch (running_) {
        case IdleBehaviour::Search:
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
                patrolIndex_ %= patrolPoints.size();
                if (engine::Transform* point = patrolPoints[patrolIndex_].get()) {
                    if (reached(point->position())) {
                        ++patrolIndex_;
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
    }
}

void BehaviourController::steer() {
    engine::NavMeshAgent* agent = navigation_.get();
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (!destination_) {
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
    const float radius = roamRadius * std::sqrt(engine::Random::value());
    const engine::Vec3 offset =
        engine::math::angleAxis(angle, engine::math::kUp) * engine::math::kForward * radius;
    destination_ = engine::Vec3(centre.x + offset.x, transform().position().y, centre.z + offset.z);
}

bool BehaviourController::reached(const engine::Vec3& point) const {
    if (engine::math::horizontalDistance(transform().position(), point) < arriveDistance) return true;
    // A route that ends short of the point (a partial one) ends the leg where it stops.
    const engine::NavMeshAgent* agent = navigation_.get();
    return agent && requested_ && *requested_ == point && agent->hasPath() && !agent->pathPending() &&
           agent->remainingDistance() < arriveDistance;
}

}  // namespace kestrel::sdk::squad
