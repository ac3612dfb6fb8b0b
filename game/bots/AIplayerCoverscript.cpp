/*
 * Moves the bot one leg at a time. While haveCurrentWanderPoint is down, AICycle gets a
 * destination from GetNearestitem and raises the flag; later calls wait for arrival, set the
 * attack mode on the movement controller and drop the flag, so the next call chooses again. Item
 * carries the kind of leg between those calls: set for a claimed cover spot, empty for a random
 * point. AICycle does nothing until both references are filled, which Awake does for those left
 * empty.
 */
#include "game/bots/AIplayerCoverscript.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Botdestinations.h"
#include "game/bots/Coverspot.h"
#include "game/match/UIcontrol.h"

namespace kestrel {

using namespace engine;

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
    // GetNearestitem clears Item before each choice, so a leg to a random point ends in the else
    // branch.
    if (Item && lastCoverPos != transform().position()) {
        bot->_AIplayerattacktarget = AIPlayerAttackTarget::Hide;
    } else {
        GetRandomcoverpositon();
        bot->_AIplayerattacktarget = AIPlayerAttackTarget::StareFire;
    }
    haveCurrentWanderPoint = false;
}

// Takes the first point in registry order that lies more than 1 and less than 50 units away, not
// the closest; the lower bound passes over a point the bot is already standing on. The movement
// reference is used unchecked here, so a caller must test it first, as AICycle does.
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
            // For example, 15 takes RandomNavmeshLocation, 50 a place near the player, and 0 or 85
            // one away from the player.
            const int r = drawPercent();
            if (r >= 1 && r <= 19) {
                destination = Botdestinations::RandomNavmeshLocation(bot);
            } else if (r >= 20 && r <= 79) {
                destination = Botdestinations::RandomNavmeshLocationNearplayer(bot);
            } else {
                destination = Botdestinations::RandomNavmeshLocationAwayfromplayer(bot);
            }
        } else if (auto* spot = chosen->getComponent<Coverspot>(); spot && spot->CheckspotiscoveredfromTarget(from)) {
            // This has to run before _Covernodeoccupied is overwritten below, because that is the
            // only reference kept here to the old spot.
            if (Coverspot* held = _Covernodeoccupied.get();
                held && held->transform().position() == transform().position()) {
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

}  // namespace kestrel
