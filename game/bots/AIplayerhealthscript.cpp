/*
 * Takes damage for a bot and runs its death. CheckHealth subtracts the damage and redraws the
 * health bar; at zero it has AIplayerisdead shut down the animator and agent and update the match
 * counters, then reports the kill and lets the bones fall. Until then the ragdoll bodies are
 * kinematic, weightless triggers, the state OnEnable sets. Two delayed calls finish the job: one
 * hides the body, the other shows the end of the level.
 */
#include "game/bots/AIplayerhealthscript.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/world/CheckMapobject.h"

namespace kestrel {

using namespace engine;

void AIplayerhealthscript::Awake() {
    Initialhealth = kInitialHealth;
    Health = kInitialHealth;
    if (!_AIplayermovementref) _AIplayermovementref = gameObject().getComponent<AIplayermovementcontroller>();
}

void AIplayerhealthscript::OnEnable() {
    CheckPlayeranimIskinematicfunc(true);
    setTriggers(true);
    Ragdollstatus(true);
    showShare();
}

// Scales the bar's x by the share of health left: 150 of 300 gives 0.5. Without the float casts
// the integer division would give 0 for a hurt bot. The current scale is read first so that y and
// z stay as they are.
void AIplayerhealthscript::showShare() {
    if (GameObject* bar = Healhbarobj.get()) {
        Healthbarscale = bar->transform().localScale();
        Healthbarscale.x = float(Health) / float(Initialhealth);
        bar->transform().setLocalScale(Healthbarscale);
    }
}

void AIplayerhealthscript::Resethealthscalevalue() { showShare(); }

void AIplayerhealthscript::setTriggers(bool on) {
    for (const Ref<Rigidbody>& r : Allrigidbodies) {
        if (Rigidbody* body = r.get()) {
            if (auto* c = body->gameObject().getComponent<Collider>()) c->setTrigger(on);
        }
    }
}

void AIplayerhealthscript::Ragdollstatus(bool Status) {
    for (const Ref<Rigidbody>& r : Allrigidbodies) {
        if (Rigidbody* body = r.get()) body->setUseGravity(!Status);
    }
}

void AIplayerhealthscript::CheckPlayeranimIskinematicfunc(bool Status) {
    for (const Ref<Rigidbody>& r : Allrigidbodies) {
        if (Rigidbody* body = r.get()) body->setKinematic(Status);
    }
}

bool AIplayerhealthscript::CheckHealth(int damage, bool checkshotbyplayer, bool /*checkdamagebygrenade*/,
                                       AIplayertargetscript* ThisAIplayershotme) {
    // Refusing hits on a dead bot keeps the death steps and the kill counters to one run per life.
    if (UIcontrol::IsgamePaused || IsDead) return false;
    Health -= damage;
    showShare();
    if (Health > 0) return true;
    IsDead = true;
    AIplayerisdead();

    AIplayermovementcontroller* bot = _AIplayermovementref.get();
    static const std::string kNobody;
    const std::string& victim = bot ? bot->AIplayername : kNobody;
    if (checkshotbyplayer) {
        if (UIcontrol* hud = UIcontrol::Obj) {
            ++hud->Totalenemieskilledbyplayecount;
            if (hud->Totalenemiesskilledbyplayer) {
                hud->Totalenemiesskilledbyplayer->text = std::to_string(hud->Totalenemieskilledbyplayecount);
            }
            hud->Showeliminatedtextnow(hud->Playername, victim, 1);
        }
    } else if (ThisAIplayershotme) {
        if (UIcontrol* hud = UIcontrol::Obj) {
            if (AIplayermovementcontroller* killer = ThisAIplayershotme->_AIplayermovementcontrollerref.get()) {
                hud->Showeliminatedtextnow(killer->AIplayername, victim, 0);
            }
        }
    }

    // The reverse of OnEnable: solid colliders, dynamic bodies, gravity on. AIplayerisdead has
    // already disabled the animator, so animation no longer poses the bones that physics now
    // moves.
    setTriggers(false);
    CheckPlayeranimIskinematicfunc(false);
    Ragdollstatus(false);

    if (Allitemscontainer* registry = Allitemscontainer::Obj; registry && bot) registry->RemoveMeasTarget(*bot);
    return true;
}

void AIplayerhealthscript::AIplayerisdead() {
    AIplayermovementcontroller* bot = _AIplayermovementref.get();
    Ref<GameObject> body;
    if (bot) {
        bot->IsDead = true;
        bot->IsEngaged = false;
        if (Animator* anim = bot->_AIplayeranim.get()) {
            anim->setEnabled(false);
            body = &anim->gameObject();
            // The animated body lives outside the bot's hierarchy while it is alive, so it is
            // attached again and brought to the root's position.
            anim->transform().setParent(&bot->transform(), true);
            anim->transform().setPosition(bot->transform().position());
        }
        // The body falls as a ragdoll; the agent that stood for it leaves the crowd as well, so
        // that for the ten seconds before the body goes, live bots neither walk round it nor are
        // kept by it off the spot it died on (often the cover point they are all heading for).
        if (NavMeshAgent* agent = bot->_Agent.get()) {
            agent->stop();
            agent->setEnabled(false);
        }
        if (AIplayertargetscript* own = bot->_AIplayertargetscript.get()) own->_Alloccupiedplayers.clear();
    }
    if (auto* marker = gameObject().getComponent<CheckMapobject>()) marker->Hidemarker();
    // The delayed call holds Refs and tests them when it runs, since either object may be gone ten
    // seconds later.
    Ref<GameObject> root(&gameObject());
    invoke("Hidebody", kHideAfterDeath, [body, root] {
        if (GameObject* b = body.get()) b->setActive(false);
        if (GameObject* r = root.get()) r->setActive(false);
    });

    ++UIcontrol::Noofenemieskilled;
    Trammovement* transport = Trammovement::Obj;
    // Every death counts here, whoever caused it, so waves are called at 7, 14, 21 and so on.
    if (UIcontrol::Noofenemieskilled > 0 && UIcontrol::Noofenemieskilled % kWaveEvery == 0 && transport) {
        transport->Createplayersagain();
    }
    if (UIcontrol* hud = UIcontrol::Obj; hud && transport) {
        // The test keeps the count from going below zero, and the win is scheduled only on the
        // step from 1 to 0. UIcontrol::Obj is looked up again after the delay because the
        // controller may have changed by then.
        if (transport->Totalplayersalive > 0) {
            --transport->Totalplayersalive;
            if (hud->Totalplayersalive) hud->Totalplayersalive->text = std::to_string(transport->Totalplayersalive);
            if (transport->Totalplayersalive == 0) {
                invoke("ShowLevelComplete", kWinDelay, [] {
                    if (UIcontrol* controller = UIcontrol::Obj) controller->ShowLevelComplete();
                });
            }
        }
    }
}

}  // namespace kestrel
