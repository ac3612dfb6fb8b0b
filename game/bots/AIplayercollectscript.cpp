/*
 * Walks the agent in legs that share one flag: each of the three cycle methods picks a destination
 * and raises haveCurrentWanderPoint, then drops it on arrival so that its next call picks again. A
 * target's position is read once per leg, so a player or combatant who moves is not followed until
 * the next leg. As the flag is common to all three, switching cycles midway first finishes the leg
 * under way.
 */
#include "game/bots/AIplayercollectscript.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Botdestinations.h"

#include <algorithm>
#include <limits>

namespace kestrel {

using namespace engine;

void AIplayercollectscript::Awake() {
    if (!_Agent) _Agent = gameObject().getComponent<NavMeshAgent>();
}

// False without an agent, so a raised flag then stays up.
bool AIplayercollectscript::arrived() const {
    const NavMeshAgent* agent = _Agent.get();
    return agent && agentArrived(*agent);
}

void AIplayercollectscript::setDestination(const Vec3& p) {
    if (NavMeshAgent* agent = _Agent.get()) agent->setDestination(p);
}

void AIplayercollectscript::AICycle() {
    if (!haveCurrentWanderPoint) {
        Vec3 destination;
        // When nothing is found the flag stays down, and the search repeats on the next call.
        if (GetNearestitem(transform().position(), destination)) {
            setDestination(destination);
            haveCurrentWanderPoint = true;
        }
    } else if (arrived()) {
        haveCurrentWanderPoint = false;
    }
}

bool AIplayercollectscript::GetNearestitem(const Vec3& from, Vec3& destination) {
    GameObject* winner = nullptr;
    float best = std::numeric_limits<float>::infinity();
    // A zero lastCoverPos means nothing has been chosen yet; that first pick skips the visited and
    // distance filters, so an item right beside the bot can win.
    const bool first = lastCoverPos == Vec3(0.0f);
    if (Allitemscontainer* registry = Allitemscontainer::Obj) {
        for (const Ref<GameObject>& r : registry->Allitems) {
            GameObject* item = r.get();
            if (!item) continue;
            const Vec3 p = item->transform().position();
            float d = math::distance(from, p);
            if (!first) {
                // Visits are remembered by position, not by object: an item that has moved counts
                // as new. Zero distance makes the next line drop the item.
                if (std::find(Visitedpositions.begin(), Visitedpositions.end(), p) != Visitedpositions.end()) d = 0.0f;
                if (d <= 1.0f) continue;
            }
            if (d < best) {
                best = d;
                winner = item;
            }
        }
    }
    if (winner) {
        Item = winner;
        lastCoverPos = winner->transform().position();
        Visitedpositions.push_back(lastCoverPos);
        // The eleventh entry empties the whole list, itself included; after that only the 1 unit
        // limit keeps the bot from choosing the same item again at once.
        if (Visitedpositions.size() > kVisitedLimit) Visitedpositions.clear();
    }
    // With no winner, the item chosen earlier is used again while its reference still holds.
    if (!Item) return false;
    destination = Item->transform().position();
    return true;
}

void AIplayercollectscript::SetPlayerTargetAIcycle() {
    if (!haveCurrentWanderPoint) {
        if (const Transform* player = Botdestinations::playerTransform()) setDestination(player->position());
        haveCurrentWanderPoint = true;
    } else if (arrived()) {
        haveCurrentWanderPoint = false;
    }
}

void AIplayercollectscript::SetAIplayerTargetAIcycle() {
    if (!haveCurrentWanderPoint) {
        Allitemscontainer* registry = Allitemscontainer::Obj;
        if (registry && !registry->Allenemies.empty()) {
            const auto& list = registry->Allenemies;
            // The draw below repeats until it meets a live entry other than this bot, so it would
            // never end if there were none.
            const bool others = std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) {
                return r.get() && r.get() != &gameObject();
            });
            if (others) {
                GameObject* picked = nullptr;
                while (!picked) {
                    GameObject* g = list[std::size_t(Random::range(0, int(list.size())))].get();
                    if (g && g != &gameObject()) picked = g;
                }
                setDestination(picked->transform().position());
            }
        }
        haveCurrentWanderPoint = true;
    } else if (arrived()) {
        haveCurrentWanderPoint = false;
    }
}

}  // namespace kestrel
