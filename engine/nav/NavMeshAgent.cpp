/*
 * Forwards calls on an agent to the navigation system it is registered with, passing slot_ to
 * identify it there. While system_ is null the agent is unregistered: queries give a neutral
 * answer, and requests return false or do nothing. Only the stopped flag is also kept here.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Transform.h"
#include "engine/nav/NavigationSystem.h"

#include <limits>

namespace kestrel::engine {

NavMeshAgent::~NavMeshAgent() {
    // Normally OnDisable took it out already; this covers a component freed while registered.
    if (system_) system_->removeAgent(*this);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem::current().addAgent(*this);
}

void NavMeshAgent::OnDisable() {
    // Uses the stored system_, not current(), so the agent leaves the system that actually holds
    // it.
    if (system_) system_->removeAgent(*this);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    return system_ && system_->setDestination(slot_, target);
}

Vec3 NavMeshAgent::destination() const {
    return system_ ? system_->destination(slot_) : transform().position();
}

bool NavMeshAgent::pathPending() const {
    return system_ && system_->pathPending(slot_);
}
bool NavMeshAgent::hasPath() const {
    return system_ && system_->hasPath(slot_);
}
bool NavMeshAgent::isPathPartial() const {
    return system_ && system_->pathPartial(slot_);
}
float NavMeshAgent::remainingDistance() const {
    // An unregistered agent also gets 0, so check hasPath() before reading 0 as arrival.
    return system_ ? system_->remainingDistance(slot_) : 0.0f;
}
bool NavMeshAgent::isStopped() const {
    return system_ ? system_->isStopped(slot_) : stopped_;
}

void NavMeshAgent::setStopped(bool stopped) {
    // Stored even without a system, because isStopped() answers from this copy while unregistered.
    stopped_ = stopped;
    if (system_) system_->setStopped(slot_, stopped);
}

void NavMeshAgent::resetPath() {
    if (system_) system_->resetPath(slot_);
}

bool NavMeshAgent::warp(const Vec3& position) {
    return system_ && system_->warp(slot_, position);
}
bool NavMeshAgent::isOnNavMesh() const {
    return system_ && system_->isOnNavMesh(slot_);
}
bool NavMeshAgent::isOnOffMeshLink() const {
    return system_ && system_->isOnOffMeshLink(slot_);
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    // The fallback has valid false and zero positions, so callers must test valid first.
    return system_ ? system_->currentOffMeshLinkData(slot_) : OffMeshLinkData{};
}

void NavMeshAgent::completeOffMeshLink() {
    if (system_) system_->completeOffMeshLink(slot_);
}

Vec3 NavMeshAgent::velocity() const {
    return system_ ? system_->velocity(slot_) : Vec3(0.0f);
}

Vec3 NavMeshAgent::nextPosition() const {
    return system_ ? system_->nextPosition(slot_) : transform().position();
}

}  // namespace kestrel::engine
