/*
 * Keeps one process-wide list of trackers, joined on enabling and left on disabling or
 * destruction. Lookups compare the team recorded at registration, so a new teamNumber has no
 * effect on them until registerTeam() runs again. enemies() asks registeredIn() once for each
 * entry of enemyTeams.
 */
#include "sdk/squad/TargetTracker.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace kestrel::sdk::squad {

namespace {

// Every registered tracker of the process, in order of registration. Weak references, so an
// entry whose tracker went away without unregistering reads as absent.
std::vector<engine::Ref<TargetTracker>>& registry() {
    static std::vector<engine::Ref<TargetTracker>> trackers;
    return trackers;
}

}  // namespace

void TargetTracker::OnEnable() {
    registerTeam();
}

void TargetTracker::OnDisable() {
    unregister();
}

void TargetTracker::OnDestroy() {
    unregister();
}

void TargetTracker::registerTeam() {
    if (!isActiveAndEnabled()) return;
    // Takes out the old entry first; a tracker that registers again moves to the end of the order.
    unregister();
    registry().push_back(this);
    registeredTeam_ = teamNumber;
}

void TargetTracker::unregister() {
    if (registeredTeam_ == kUnregistered) return;
    auto& trackers = registry();
    // The sweep also drops entries whose tracker is gone.
    std::erase_if(trackers, [this](const engine::Ref<TargetTracker>& t) { return !t || t.get() == this; });
    registeredTeam_ = kUnregistered;
}

bool TargetTracker::isEnemyTeam(int team) const {
    return std::find(enemyTeams.begin(), enemyTeams.end(), team) != enemyTeams.end();
}

std::vector<TargetTracker*> TargetTracker::enemies() const {
    std::vector<TargetTracker*> out;
    for (int team : enemyTeams) {
        for (TargetTracker* t : registeredIn(team)) {
            // A team listed twice in enemyTeams would otherwise yield its trackers twice.
            if (t != this && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
        }
    }
    return out;
}

bool TargetTracker::inFieldOfView(const engine::Vec3& point) const {
    if (fieldOfView >= 360.0f) return true;
    const engine::Transform* from = eye ? eye.get() : &transform();
    const engine::Vec3 towards = point - from->position();
    // A point at the eye itself gives no direction to measure.
    if (engine::math::length(towards) < 1e-6f) return true;
    // Half the opening lies on each side: 120 degrees reaches 60 off the forward axis.
    return engine::math::angle(from->forward(), towards) <= fieldOfView * 0.5f;
}

std::vector<TargetTracker*> TargetTracker::registeredIn(int team) {
    std::vector<TargetTracker*> out;
    for (const auto& ref : registry()) {
        TargetTracker* t = ref.get();
        if (t && t->registeredTeam_ == team) out.push_back(t);
    }
    return out;
}

}  // namespace kestrel::sdk::squad
