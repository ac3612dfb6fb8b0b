// The crowd side of the navigation system: agent slots, route requests, and handing each route to
// the crowd a stretch at a time.
//
// An agent's route is the polygon path and its straight path (corners). The crowd gets a corridor
// running from the agent's polygon to the goal, the furthest corner within kCorridorBudget
// polygons; a link's start corner always ends a stretch, and so does the route's end. Once the
// agent is within a few metres of an intermediate goal, the next stretch replaces the corridor.
// The crowd may change the corridor's first polygons (avoidance, shortcuts) but keeps its tail,
// which is the route's: matching that tail tells how far along the route the agent is.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystemImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrel::engine {

using detail::AgentMode;
using detail::AgentSlot;
using detail::fromDt;
using detail::NavRoute;
using detail::toDt;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

dtCrowdAgentParams paramsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.05f);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed;
}

float flatDistance(const Vec3& a, const Vec3& b) {
    return math::horizontalDistance(a, b);
}

/// Where the crowd's corridor meets the route: corridor[c] == route.polys[k]. The usual cases
/// are checked first (the agent still in, or just past, its polygon); then the corridor's tail,
/// which is the route's stretch up to goalPoly.
bool matchCorridor(const dtPolyRef* cp, int cn, const NavRoute& r, int& c, int& k) {
    if (cn <= 0 || r.polys.empty()) return false;
    const int size = int(r.polys.size());
    for (int i = r.at; i < std::min(size, r.at + 4); ++i) {
        if (r.polys[std::size_t(i)] == cp[0]) {
            c = 0;
            k = i;
            return true;
        }
    }
    int common = 0;
    while (common < cn && r.goalPoly - common >= 0 &&
           cp[cn - 1 - common] == r.polys[std::size_t(r.goalPoly - common)]) {
        ++common;
    }
    if (common > 0) {
        c = cn - common;
        k = r.goalPoly - common + 1;
        return true;
    }
    for (int ci = 0; ci < std::min(cn, 8); ++ci) {
        for (int i = r.at; i < std::min(size, r.at + 32); ++i) {
            if (r.polys[std::size_t(i)] == cp[ci]) {
                c = ci;
                k = i;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Slots

detail::AgentSlot* NavigationSystem::Impl::slotAt(int slot) {
    if (slot < 0 || slot >= int(slots.size()) || !slots[std::size_t(slot)].agent) return nullptr;
    return &slots[std::size_t(slot)];
}

const detail::AgentSlot* NavigationSystem::Impl::slotAt(int slot) const {
    if (slot < 0 || slot >= int(slots.size()) || !slots[std::size_t(slot)].agent) return nullptr;
    return &slots[std::size_t(slot)];
}

void NavigationSystem::addAgent(NavMeshAgent& agent) {
    Impl& m = *impl_;
    if (agent.system_) return;
    int index;
    if (!m.freeSlots.empty()) {
        index = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        index = int(m.slots.size());
        m.slots.emplace_back();
    }
    AgentSlot& s = m.slots[std::size_t(index)];
    const std::uint32_t serial = s.serial + 1;
    s = AgentSlot{};
    s.serial = serial;
    // Room for a route across the island, so that planning one later allocates nothing.
    s.route.reserve(Impl::kRoutePolysReserved, Impl::kRouteCornersReserved);
    s.agent = &agent;
    s.stopped = agent.stopped_;
    agent.system_ = this;
    agent.slot_ = index;
}

void NavigationSystem::removeAgent(NavMeshAgent& agent) {
    Impl& m = *impl_;
    AgentSlot* s = m.slotAt(agent.slot_);
    if (s && s->agent == &agent) {
        m.leaveCrowd(*s);
        m.forget(*s);
        s->agent = nullptr;
        m.freeSlots.push_back(agent.slot_);
    }
    agent.system_ = nullptr;
    agent.slot_ = -1;
}

Vec3 NavigationSystem::Impl::agentMeshPos(const AgentSlot& s) const {
    if (s.mode == AgentMode::Walking && crowd) return fromDt(crowd->getAgent(s.crowd)->npos);
    if (s.mode == AgentMode::OnLink && s.agent->autoTraverseOffMeshLink) return s.linkPos;
    return s.agent->transform().position() - math::kUp * s.agent->baseOffset;
}

bool NavigationSystem::Impl::join(AgentSlot& s) {
    if (!crowd) return false;
    if (s.mode != AgentMode::Off) return true;
    const Vec3 feet = agentMeshPos(s);
    dtPolyRef ref;
    Vec3 p;
    if (!locate(feet, NavMeshAgent::kJoinRadius, NavMeshAgent::kJoinHeight, *crowd->getFilter(0), ref, p)) {
        if (!s.warned) {
            s.warned = true;
            Log::warning(
                "NavMeshAgent on '{}' is not on the navigation mesh (nothing within {} m of ({:.1f}, {:.1f}, "
                "{:.1f})); it joins when it is",
                s.agent->gameObject().name(), NavMeshAgent::kJoinRadius, feet.x, feet.y, feet.z);
        }
        return false;
    }
    return joinAt(s, ref, p);
}

bool NavigationSystem::Impl::joinAt(AgentSlot& s, dtPolyRef ref, const Vec3& p) {
    s.params = paramsOf(*s.agent);
    float pos[3];
    toDt(p, pos);
    const int index = crowd->addAgent(pos, &s.params);
    if (index < 0) {
        if (!s.warned) {
            s.warned = true;
            Log::warning("NavMeshAgent on '{}': the crowd is full ({} agents)", s.agent->gameObject().name(),
                         kMaxAgents);
        }
        return false;
    }
    // Placed on the polygon found here, which may differ from the crowd's own nearest guess.
    dtCrowdAgent* ag = crowd->getEditableAgent(index);
    ag->corridor.reset(ref, pos);
    dtVcopy(ag->npos, pos);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    s.remainingValid = false;
    s.crowd = index;
    s.mode = AgentMode::Walking;
    s.warned = false;
    s.linkVelocity = Vec3(0.0f);
    return true;
}

void NavigationSystem::Impl::leaveCrowd(AgentSlot& s) {
    if (s.crowd >= 0 && crowd) crowd->removeAgent(s.crowd);
    s.crowd = -1;
    s.mode = AgentMode::Off;
    s.linkVelocity = Vec3(0.0f);
}

void NavigationSystem::Impl::forget(AgentSlot& s) {
    s.remainingValid = false;
    s.route.clear();
    s.hasDestination = false;
    s.pending = false;
    s.replan = false;
    s.arrived = false;
    s.heldOff = false;
    restartProgress(s);
    ++s.serial;  // queued requests of this slot are void
}

void NavigationSystem::Impl::restartProgress(AgentSlot& s) {
    s.closest = kInfinity;
    s.stalledFor = 0.0f;
}

void NavigationSystem::Impl::pushParams(AgentSlot& s, bool force) {
    const dtCrowdAgentParams p = paramsOf(*s.agent);
    if (!force && sameParams(p, s.params)) return;
    s.params = p;
    crowd->updateAgentParameters(s.crowd, &s.params);
}

void NavigationSystem::Impl::placeTransform(AgentSlot& s, const Vec3& meshPos) {
    if (!s.agent->updatePosition) return;
    const Vec3 p = meshPos + math::kUp * s.agent->baseOffset;
    Transform& t = s.agent->transform();
    if (t.position() != p) t.setPosition(p);
}

// ---------------------------------------------------------------------------------------------
// Routes

void NavigationSystem::Impl::planQueued() {
    int planned = 0;
    while (queueHead < queue.size() && planned < kPlansPerFrame) {
        const detail::PlanRequest request = queue[queueHead++];
        AgentSlot* s = slotAt(request.slot);
        if (!s || s->serial != request.serial || (!s->pending && !s->replan)) continue;
        ++planned;
        s->pending = false;
        s->replan = false;
        s->remainingValid = false;
        dtPolyRef startRef = 0;
        Vec3 start;
        if (s->mode == AgentMode::Walking) {
            const dtCrowdAgent* ag = crowd->getAgent(s->crowd);
            startRef = ag->corridor.getFirstPoly();
            start = fromDt(ag->npos);
        } else if (s->mode == AgentMode::OnLink) {
            startRef = s->landingRef;  // the new route starts where the link ends
            start = s->linkEnd;
        }
        if (!startRef || !plan(startRef, start, s->destinationRef, s->destination,
                               filterFor(s->agent->areaMask), s->route)) {
            s->route.clear();
            if (s->mode == AgentMode::Walking) crowd->resetMoveTarget(s->crowd);
            continue;
        }
        s->arrived = false;
        s->heldOff = false;
        restartProgress(*s);
        if (s->mode == AgentMode::OnLink) {
            s->resumeAt = 0;
            s->resumeNext = 1;
        } else {
            chooseGoal(*s);
            steer(*s);
        }
    }
    if (queueHead == queue.size()) {
        queue.clear();  // keeps its capacity
        queueHead = 0;
    } else if (queueHead > 256) {
        queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(queueHead));
        queueHead = 0;
    }
}

void NavigationSystem::Impl::chooseGoal(AgentSlot& s) {
    NavRoute& r = s.route;
    const int corners = int(r.corners.size());
    const int a = r.at;
    int best = -1, bestEnd = a;
    for (int j = std::max(r.next, 1); j < corners; ++j) {
        const unsigned char f = r.flags[std::size_t(j)];
        const bool link = (f & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
        const int end = link ? r.cornerPoly[std::size_t(j)] - 1 : r.cornerPoly[std::size_t(j)];
        if (end - a + 1 > kCorridorBudget) break;
        best = j;
        bestEnd = std::max(end, a);
        if (link || (f & DT_STRAIGHTPATH_END)) break;
    }
    if (best >= 0) {
        r.goal = best;
        r.goalPoly = bestEnd;
        r.goalPos = r.corners[std::size_t(best)];
        return;
    }
    // The next corner lies beyond the budget: aim for the furthest polygon within it, at the point
    // nearest that corner.
    r.goal = -1;
    r.goalPoly = std::min(a + kCorridorBudget - 1, int(r.polys.size()) - 1);
    const Vec3& towards = r.corners[std::size_t(std::min(std::max(r.next, 1), corners - 1))];
    float p[3], closest[3];
    toDt(towards, p);
    r.goalPos =
        dtStatusSucceed(query->closestPointOnPoly(r.polys[std::size_t(r.goalPoly)], p, closest, nullptr))
            ? fromDt(closest)
            : towards;
}

void NavigationSystem::Impl::steer(AgentSlot& s) {
    NavRoute& r = s.route;
    if (s.mode != AgentMode::Walking || s.stopped || s.arrived || r.empty()) return;
    dtCrowdAgent* ag = crowd->getEditableAgent(s.crowd);
    const dtPolyRef* cp = ag->corridor.getPath();
    const int cn = ag->corridor.getPathCount();
    int c = 0, k = 0;
    float goal[3];
    toDt(r.goalPos, goal);
    if (!matchCorridor(cp, cn, r, c, k) || k > r.goalPoly) {
        // The crowd is off the route: let it find its own way to the goal.
        crowd->requestMoveTarget(s.crowd, r.polys[std::size_t(r.goalPoly)], goal);
        return;
    }
    // The corridor holds fewer than 256 polygons.
    constexpr int kCorridorMax = 250;
    if (c + (r.goalPoly - k + 1) > kCorridorMax) {
        r.goal = -1;
        r.goalPoly = k + (kCorridorMax - c) - 1;
        float closest[3];
        if (dtStatusSucceed(
                query->closestPointOnPoly(r.polys[std::size_t(r.goalPoly)], goal, closest, nullptr))) {
            dtVcopy(goal, closest);
        }
        r.goalPos = fromDt(goal);
    }
    corridorScratch.assign(cp, cp + c);
    corridorScratch.insert(corridorScratch.end(), r.polys.begin() + k, r.polys.begin() + r.goalPoly + 1);
    ag->corridor.setCorridor(goal, corridorScratch.data(), int(corridorScratch.size()));
    // What requestMoveTarget and a finished path request would leave behind.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetRef = corridorScratch.back();
    dtVcopy(ag->targetPos, goal);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->partial = false;
    r.at = c == 0 ? k : std::max(r.at, k - 1);
}

bool NavigationSystem::Impl::syncProgress(AgentSlot& s) {
    NavRoute& r = s.route;
    const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
    int c = 0, k = 0;
    if (!matchCorridor(ag->corridor.getPath(), ag->corridor.getPathCount(), r, c, k)) return false;
    r.at = c == 0 ? k : std::max(r.at, k - 1);
    const int last = int(r.corners.size()) - 1;
    while (r.next < last && !(r.flags[std::size_t(r.next)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
           r.cornerPoly[std::size_t(r.next)] <= r.at) {
        ++r.next;
    }
    return true;
}

bool NavigationSystem::Impl::heldOff(AgentSlot& s, float dt) {
    // Agents sent to one point push each other apart there (separation reaches a few metres, and
    // avoidance will not walk into one that stands), so some of them can never get within the
    // arrival distance that game code waits for; nor can one whose destination another agent
    // stands on. Each of them stands still, a little way off, with another agent nearer the point.
    if (s.remaining < s.closest - kProgress) {
        s.closest = s.remaining;
        s.stalledFor = 0.0f;
        return false;
    }
    s.stalledFor += dt;
    if (s.stalledFor < kHeldOffSeconds || s.remaining > s.params.collisionQueryRange) return false;
    const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
    const Vec3& end = s.route.endOnSurface;
    const float own = flatDistance(fromDt(ag->npos), end);
    for (int i = 0; i < ag->nneis; ++i) {
        if (flatDistance(fromDt(crowd->getAgent(ag->neis[i].idx)->npos), end) < own) return true;
    }
    return false;
}

float NavigationSystem::Impl::remaining(const AgentSlot& s) const {
    if (s.pending) return kInfinity;
    return s.remainingValid ? s.remaining : measureRemaining(s);
}

float NavigationSystem::Impl::measureRemaining(const AgentSlot& s) const {
    // Measured on the surface the agent walks on: it stands on it, and so do the polygon
    // vertices and link ends that corners sit on; the route's end, which carries its polygon's
    // height, is measured where it lies on the surface. A length through the air would keep an
    // agent standing on its destination metres "away" from it.
    const NavRoute& r = s.route;
    if (r.empty() || s.heldOff) return 0.0f;
    const int lastCorner = int(r.corners.size()) - 1;
    auto corner = [&](int j) -> const Vec3& {
        return j == lastCorner ? r.endOnSurface : r.corners[std::size_t(j)];
    };
    if (s.mode == AgentMode::Walking && !s.arrived) {
        // The crowd's own corners are the way from where the agent is: along them, then along the
        // route from the last of them. (Counting from the route's next corner alone would cut
        // across the obstacle the agent is still walking round.)
        const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
        if (ag->ncorners > 0 && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            Vec3 prev = fromDt(ag->npos);
            Vec3 prevOnSurface = prev;
            float along = 0.0f;
            const Vec3& end = r.corners[std::size_t(lastCorner)];
            for (int i = 0; i < ag->ncorners; ++i) {
                const Vec3 c = fromDt(&ag->cornerVerts[i * 3]);
                // The crowd clamps its target onto the last polygon as the route clamped its end.
                const bool atEnd = (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) && r.goalIsEnd() &&
                                   flatDistance(c, end) < 0.01f;
                const Vec3& measured = atEnd ? r.endOnSurface : c;
                along += glm::length(measured - prevOnSurface);
                prev = c;
                prevOnSurface = measured;
            }
            // The last of them is a route corner, or the crowd's goal inside a polygon (corners
            // from before the goal last moved also end on a route corner). The crowd may have
            // clamped that goal onto its polygon's edge at the polygon's height: matched across.
            if (r.goal < 0 && flatDistance(prev, r.goalPos) < 0.01f) {
                int j = std::max(r.next, 1);
                while (j < lastCorner && r.cornerPoly[std::size_t(j)] <= r.goalPoly) ++j;
                return along + glm::length(corner(j) - prevOnSurface) + r.toEnd[std::size_t(j)];
            }
            for (int j = std::max(r.next - 1, 0); j <= lastCorner; ++j) {
                if (glm::length(r.corners[std::size_t(j)] - prev) < 0.01f)
                    return along + r.toEnd[std::size_t(j)];
            }
        }
    }
    const int n = std::clamp(r.next, 0, lastCorner);
    return glm::length(corner(n) - agentMeshPos(s)) + r.toEnd[std::size_t(n)];
}

// ---------------------------------------------------------------------------------------------
// Links

void NavigationSystem::Impl::enterLink(AgentSlot& s) {
    NavRoute& r = s.route;
    const int j = r.goal;
    const int landing = std::min(j + 1, int(r.corners.size()) - 1);
    const Vec3 here = fromDt(crowd->getAgent(s.crowd)->npos);
    s.linkStart = r.corners[std::size_t(j)];
    s.linkEnd = r.corners[std::size_t(landing)];
    s.resumeAt = r.cornerPoly[std::size_t(landing)];
    s.landingRef = r.polys[std::size_t(s.resumeAt)];
    s.resumeNext = landing;
    r.next = landing;
    leaveCrowd(s);
    s.remainingValid = false;
    s.mode = AgentMode::OnLink;
    s.linkPos = here;
    s.linkVelocity = Vec3(0.0f);
}

void NavigationSystem::Impl::finishLink(AgentSlot& s) {
    float end[3], closest[3];
    toDt(s.linkEnd, end);
    Vec3 p = s.linkEnd;
    if (dtStatusSucceed(query->closestPointOnPoly(s.landingRef, end, closest, nullptr))) p = fromDt(closest);
    s.mode = AgentMode::Off;
    s.linkVelocity = Vec3(0.0f);
    if (!joinAt(s, s.landingRef, p)) {
        forget(s);
        return;
    }
    NavRoute& r = s.route;
    restartProgress(s);
    if (!r.empty()) {
        r.at = std::min(s.resumeAt, int(r.polys.size()) - 1);
        r.next = s.resumeNext;
        const int last = int(r.corners.size()) - 1;
        while (r.next < last && !(r.flags[std::size_t(r.next)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
               r.cornerPoly[std::size_t(r.next)] <= r.at) {
            ++r.next;
        }
        if (!s.pending) {
            chooseGoal(s);
            steer(s);
        }
    }
    placeTransform(s, p);
}

// ---------------------------------------------------------------------------------------------
// The frame

void NavigationSystem::update(float dt) {
    Impl& m = *impl_;
    if (!m.crowd || !(dt > 0.0f)) return;
    for (AgentSlot& s : m.slots) {
        if (s.agent && s.mode == AgentMode::Off) m.join(s);
    }
    for (AgentSlot& s : m.slots) {
        if (s.agent && s.mode == AgentMode::Walking) m.pushParams(s, false);
    }
    m.planQueued();
    m.crowd->update(dt, nullptr);
    for (AgentSlot& s : m.slots) {
        if (s.agent) m.afterStep(s, dt);
    }
}

void NavigationSystem::Impl::afterStep(AgentSlot& s, float dt) {
    if (s.mode == AgentMode::OnLink) {
        if (!s.agent->autoTraverseOffMeshLink || s.stopped) return;
        // Across in a straight line at the agent's speed.
        const Vec3 to = s.linkEnd - s.linkPos;
        const float left = glm::length(to), step = std::max(s.agent->speed, 0.0f) * dt;
        if (left <= step || left < 1e-4f) {
            finishLink(s);
            return;
        }
        s.linkVelocity = to * (std::max(s.agent->speed, 0.0f) / left);
        s.linkPos += to * (step / left);
        placeTransform(s, s.linkPos);
        return;
    }
    if (s.mode != AgentMode::Walking) return;
    const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The crowd lost the agent's polygon: it is off the mesh until it is back near it.
        leaveCrowd(s);
        forget(s);
        return;
    }
    const Vec3 pos = fromDt(ag->npos);
    NavRoute& r = s.route;
    s.remainingValid = false;
    if (!r.empty() && !s.stopped && !s.arrived) {
        const bool onRoute = syncProgress(s);
        // Measured now, while the crowd's corners match its corridor (a new stretch below leaves
        // them behind until the next step).
        s.remaining = measureRemaining(s);
        s.remainingValid = true;
        if (!onRoute) {
            if (!s.replan && !s.pending) {
                s.replan = true;
                queue.push_back({s.agent->slot_, s.serial});
            }
        } else if (r.goalIsLink()) {
            const float trigger = std::max(s.params.radius, 0.25f);
            if (flatDistance(pos, r.goalPos) <= trigger && std::abs(pos.y - r.goalPos.y) < s.params.height) {
                placeTransform(s, pos);
                enterLink(s);
                return;
            }
        } else if (!r.goalIsEnd()) {
            if (flatDistance(pos, r.goalPos) < std::max(3.0f, s.params.maxSpeed)) {
                chooseGoal(s);
                steer(s);
            }
        } else if (s.agent->stoppingDistance > 0.0f && s.remaining <= s.agent->stoppingDistance) {
            crowd->resetMoveTarget(s.crowd);
            s.arrived = true;
        } else if (heldOff(s, dt)) {
            // The crowd there keeps it where it is: that is as far as it goes.
            crowd->resetMoveTarget(s.crowd);
            s.arrived = true;
            s.heldOff = true;
            s.remaining = 0.0f;
        }
    }
    placeTransform(s, pos);
}

int NavigationSystem::crowdSize() const {
    int n = 0;
    for (const AgentSlot& s : impl_->slots) n += s.agent && s.mode == AgentMode::Walking ? 1 : 0;
    return n;
}

int NavigationSystem::pendingPlans() const {
    int n = 0;
    for (const AgentSlot& s : impl_->slots) n += s.agent && s.pending ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Agent operations

bool NavigationSystem::setDestination(int slot, const Vec3& target) {
    Impl& m = *impl_;
    AgentSlot* s = m.slotAt(slot);
    if (!s || !m.crowd) return false;
    if (s->mode == AgentMode::Off && !m.join(*s)) return false;
    dtPolyRef ref;
    Vec3 p;
    if (!m.locate(target, Impl::kFarRadius, Impl::kFarHeight, Impl::filterFor(s->agent->areaMask), ref, p)) {
        return false;
    }
    s->hasDestination = true;
    s->destination = p;
    s->destinationRef = ref;
    s->arrived = false;
    s->heldOff = false;
    if (!s->pending && !s->replan) m.queue.push_back({slot, s->serial});
    s->pending = true;
    return true;
}

Vec3 NavigationSystem::destination(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    if (!s) return Vec3(0.0f);
    return s->hasDestination ? s->destination : s->agent->transform().position();
}

bool NavigationSystem::pathPending(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    return s && s->pending;
}

bool NavigationSystem::hasPath(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    return s && !s->route.empty();
}

bool NavigationSystem::pathPartial(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    return s && !s->route.empty() && s->route.partial;
}

float NavigationSystem::remainingDistance(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    return s ? impl_->remaining(*s) : 0.0f;
}

bool NavigationSystem::isStopped(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    return s && s->stopped;
}

void NavigationSystem::setStopped(int slot, bool stopped) {
    Impl& m = *impl_;
    AgentSlot* s = m.slotAt(slot);
    if (!s || s->stopped == stopped) return;
    s->stopped = stopped;
    s->remainingValid = false;
    if (s->mode != AgentMode::Walking) return;
    if (stopped) {
        const float zero[3] = {0, 0, 0};
        m.crowd->requestMoveVelocity(s->crowd, zero);  // slows down at its own acceleration
    } else if (!s->route.empty() && !s->arrived) {
        m.restartProgress(*s);
        m.syncProgress(*s);
        m.chooseGoal(*s);
        m.steer(*s);
    } else {
        m.crowd->resetMoveTarget(s->crowd);
    }
}

void NavigationSystem::resetPath(int slot) {
    Impl& m = *impl_;
    AgentSlot* s = m.slotAt(slot);
    if (!s) return;
    m.forget(*s);
    if (s->mode == AgentMode::Walking) m.crowd->resetMoveTarget(s->crowd);
}

bool NavigationSystem::warp(int slot, const Vec3& position) {
    Impl& m = *impl_;
    AgentSlot* s = m.slotAt(slot);
    if (!s || !m.crowd) return false;
    dtPolyRef ref;
    Vec3 p;
    if (!m.locate(position, NavMeshAgent::kJoinRadius, NavMeshAgent::kJoinHeight, *m.crowd->getFilter(0), ref,
                  p)) {
        return false;
    }
    m.leaveCrowd(*s);
    m.forget(*s);
    if (!m.joinAt(*s, ref, p)) return false;
    m.placeTransform(*s, p);
    return true;
}

bool NavigationSystem::isOnNavMesh(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    return s && s->mode != AgentMode::Off;
}

bool NavigationSystem::isOnOffMeshLink(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    return s && s->mode == AgentMode::OnLink;
}

OffMeshLinkData NavigationSystem::currentOffMeshLinkData(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    if (!s || s->mode != AgentMode::OnLink) return {};
    return OffMeshLinkData{true, s->linkStart, s->linkEnd};
}

void NavigationSystem::completeOffMeshLink(int slot) {
    Impl& m = *impl_;
    AgentSlot* s = m.slotAt(slot);
    if (s && s->mode == AgentMode::OnLink) m.finishLink(*s);
}

Vec3 NavigationSystem::velocity(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    if (!s) return Vec3(0.0f);
    if (s->mode == AgentMode::Walking) return fromDt(impl_->crowd->getAgent(s->crowd)->vel);
    return s->linkVelocity;
}

Vec3 NavigationSystem::nextPosition(int slot) const {
    const AgentSlot* s = impl_->slotAt(slot);
    if (!s) return Vec3(0.0f);
    if (s->mode == AgentMode::Off) return s->agent->transform().position();
    return impl_->agentMeshPos(*s) + math::kUp * s->agent->baseOffset;
}

}  // namespace kestrel::engine
