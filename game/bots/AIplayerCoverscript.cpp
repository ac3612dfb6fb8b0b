#include "game/bots/AIplayerCoverscript.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"

#include <algorithm>
#include <limits>

namespace kestrel {

using namespace engine;

namespace {

constexpr float kSnapDistance = 10.0f;

const Transform* playerTransform() {
    const Playercontrol* player = Playercontrol::Obj;
    if (!player) return nullptr;
    return player->Mainpalyerobj ? &player->Mainpalyerobj->transform() : &player->transform();
}

}  // namespace

bool agentArrived(const NavMeshAgent& agent) { return !agent.pathPending() && agent.remainingDistance() < 1.0f; }

// ---- Random destinations --------------------------------------------------------------------------

Vec3 Botdestinations::around(const AIplayermovementcontroller& bot, const Vec3& base, int spread) {
    const AIplayertargetscript* tracker = bot._AIplayertargetscript.get();
    const Transform* aim = tracker ? tracker->Targetobj.get() : nullptr;
    const Transform& frame = aim ? *aim : bot.transform();
    const float a = float(Random::range(-spread, spread));
    const float b = float(Random::range(-spread, spread));
    const Vec3 guess = base + frame.forward() * a + frame.right() * -b;
    NavMeshHit hit;
    return NavMesh::samplePosition(guess, hit, kSnapDistance) ? hit.position : Vec3(0.0f);
}

namespace {
Vec3 aimPoint(const AIplayermovementcontroller& bot) {
    const AIplayertargetscript* tracker = bot._AIplayertargetscript.get();
    const Transform* aim = tracker ? tracker->Targetobj.get() : nullptr;
    return aim ? aim->position() : bot.transform().position();
}
}  // namespace

Vec3 Botdestinations::RandomNavmeshLocationNearplayer(const AIplayermovementcontroller& bot) {
    return around(bot, aimPoint(bot), 10);
}
Vec3 Botdestinations::RandomNavmeshLocation(const AIplayermovementcontroller& bot) {
    return around(bot, aimPoint(bot), 25);
}
Vec3 Botdestinations::RandomNavmeshLocationAwayfromplayer(const AIplayermovementcontroller& bot) {
    return around(bot, bot.transform().position(), 25);
}
Vec3 Botdestinations::RandomNavmeshGroundposition(const AIplayermovementcontroller& bot) {
    return around(bot, aimPoint(bot), 50);
}

// ---- Cover companion ------------------------------------------------------------------------------

void AIplayerCoverscript::Awake() {
    if (!_Agent) _Agent = gameObject().getComponent<NavMeshAgent>();
    if (!_AIplayermovementref) _AIplayermovementref = gameObject().getComponent<AIplayermovementcontroller>();
}

void AIplayerCoverscript::AICycle() {
    if (UIcontrol::IsgamePaused) return;
    NavMeshAgent* agent = _Agent.get();
    AIplayermovementcontroller* bot = _AIplayermovementref.get();
    if (!agent || !bot) return;
    if (!haveCurrentWanderPoint) {
        agent->setDestination(GetNearestitem(transform().position()));
        haveCurrentWanderPoint = true;
        return;
    }
    if (!agentArrived(*agent)) return;
    if (Item && lastCoverPos != transform().position()) {
        bot->_AIplayerattacktarget = AIPlayerAttackTarget::Hide;
    } else {
        GetRandomcoverpositon();
        bot->_AIplayerattacktarget = AIPlayerAttackTarget::StareFire;
    }
    haveCurrentWanderPoint = false;
}

Vec3 AIplayerCoverscript::GetNearestitem(const Vec3& from) {
    AIplayermovementcontroller& bot = *_AIplayermovementref;
    for (;;) {
        Item.reset();
        GameObject* chosen = nullptr;
        if (Allitemscontainer* registry = Allitemscontainer::Obj) {
            for (const Ref<GameObject>& r : registry->Allcoverpoints) {
                GameObject* c = r.get();
                if (!c) continue;
                dist = math::distance(from, c->transform().position());
                if (dist > 1.0f && dist < kCoverRange) {
                    chosen = c;
                    break;
                }
            }
        }
        Vec3 destination;
        if (!chosen) {
            const int r = drawPercent();
            if (r >= 1 && r <= 19) {
                destination = Botdestinations::RandomNavmeshLocation(bot);
            } else if (r >= 20 && r <= 79) {
                destination = Botdestinations::RandomNavmeshLocationNearplayer(bot);
            } else {
                destination = Botdestinations::RandomNavmeshLocationAwayfromplayer(bot);
            }
        } else if (auto* spot = chosen->getComponent<Coverspot>(); spot && spot->CheckspotiscoveredfromTarget(from)) {
            if (Coverspot* held = _Covernodeoccupied.get(); held && held->transform().position() == transform().position()) {
                held->Removeoccupier();
            }
            spot->Setoccupier(&bot);
            _Covernodeoccupied = spot;
            Item = chosen;
            destination = chosen->transform().position();
        } else {
            const int r = drawPercent();
            if (r < 1 || r > 69) continue;  // the same point comes up again: draw again
            destination = Botdestinations::RandomNavmeshLocationNearplayer(bot);
        }
        lastCoverPos = destination;
        return destination;
    }
}

void AIplayerCoverscript::GetRandomcoverpositon() {
    NavMeshAgent* agent = _Agent.get();
    AIplayermovementcontroller* bot = _AIplayermovementref.get();
    if (!agent || !bot) return;
    agent->setDestination(bot->Inwater ? Botdestinations::RandomNavmeshGroundposition(*bot)
                                       : Botdestinations::RandomNavmeshLocation(*bot));
}

// ---- Collect companion ----------------------------------------------------------------------------

void AIplayercollectscript::Awake() {
    if (!_Agent) _Agent = gameObject().getComponent<NavMeshAgent>();
}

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
    const bool first = lastCoverPos == Vec3(0.0f);
    if (Allitemscontainer* registry = Allitemscontainer::Obj) {
        for (const Ref<GameObject>& r : registry->Allitems) {
            GameObject* item = r.get();
            if (!item) continue;
            const Vec3 p = item->transform().position();
            float d = math::distance(from, p);
            if (!first) {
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
        if (Visitedpositions.size() > kVisitedLimit) Visitedpositions.clear();
    }
    if (!Item) return false;
    destination = Item->transform().position();
    return true;
}

void AIplayercollectscript::SetPlayerTargetAIcycle() {
    if (!haveCurrentWanderPoint) {
        if (const Transform* player = playerTransform()) setDestination(player->position());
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

// ---- Cover points ----------------------------------------------------------------------------------

void Coverspot::Awake() {
    if (Transform* parent = transform().parent()) Cover = &parent->gameObject();
    if (Allitemscontainer* registry = Allitemscontainer::Obj) registry->Allcoverpoints.emplace_back(&gameObject());
    if (auto* mesh = gameObject().getComponent<Renderer>()) mesh->setEnabled(false);
    _layermaskval = layermasks::kProbes;
}

void Coverspot::Setoccupier(AIplayermovementcontroller* occupierobj) {
    Occupier = occupierobj;
    IsOccupied = occupierobj != nullptr;
}

void Coverspot::Removeoccupier() {
    Occupier.reset();
    IsOccupied = false;
}

bool Coverspot::CheckspotiscoveredfromTarget(const Vec3& /*targetposition*/) {
    const Transform* player = playerTransform();
    if (!player) return false;
    const Vec3 d = player->position() - transform().position();
    if (math::length(d) <= 1e-6f) return false;
    return Physics::raycast(transform().position(), d, hit, kShelterProbe, _layermaskval);
}

}  // namespace kestrel
