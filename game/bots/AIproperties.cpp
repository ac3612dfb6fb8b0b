/*
 * Sets up a squad agent from its scene values and switches its parts while it plays. Awake looks
 * up the squad-AI components once and keeps references that the other methods work through; a part
 * that is missing is skipped. The behaviour setters, apart from the search and engage ones, share
 * one helper that rebuilds the running behaviour. Two flags, listed and delisted, keep the agent
 * in the match's list at most once and stop it from returning after it has left.
 */
#include "game/bots/AIproperties.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"

#include <algorithm>

namespace kestrel {

using namespace engine;
using sdk::squad::IdleBehaviour;

namespace {

// The null test lets callers pass parts an agent may lack, such as the cover finder.
void enable(Component* c, bool on) {
    if (c) c->setEnabled(on);
}

}  // namespace

void AIproperties::Awake() {
    GameObject& self = gameObject();
    Behaviourref = self.getComponent<sdk::squad::BehaviourController>();
    Aimrotatorref = self.getComponent<sdk::squad::AimRotator>();
    Soundref = self.getComponent<sdk::squad::AgentSound>();
    Coverfinderref = self.getComponent<sdk::squad::CoverFinder>();
    Gunref = self.getComponent<sdk::squad::AgentGun>();
    Animationdriverref = self.getComponent<sdk::squad::AnimationDriver>();
    Targettrackerref = self.getComponent<sdk::squad::TargetTracker>();
    Healthref = self.getComponent<sdk::squad::AgentHealth>();

    if (sdk::squad::AgentGun* gun = Gunref.get()) {
        // The bullet type becomes a pool slot here: Shotgun has value 3 and selects slot 1,
        // Missile2 has value 4 and selects slot 11. A value of 12 or more lies outside the table
        // and leaves the gun's own slot in place.
        gun->Bullettypevalue = Bulletpoolslot(_Currentbullettype, gun->Bullettypevalue);
        gun->AIpropertiesref = this;
    }
    // Must follow the lookups above, since the hooks are attached through the references just
    // stored; a reference still empty would leave its hook out.
    Wiresquadhooks();
    Thisagent = self.getComponent<NavMeshAgent>();
    // The upper bound is not drawn, so four sounds give an index from 0 to 3.
    Randomnum = Random::range(0, int(Movesounds.size()));
    Joinagentslist();
}

void AIproperties::Start() { Joinagentslist(); }

void AIproperties::Joinagentslist() {
    UIcontrol* match = UIcontrol::Obj;
    // Called from both Awake and Start. With no match controller yet, neither flag changes and the
    // later call can still succeed; after a successful first call the listed flag makes the second
    // do nothing.
    if (listed_ || delisted_ || !match) return;
    match->AllAIagents.push_back(this);
    listed_ = true;
}

void AIproperties::SetTeamsNow() {
    const bool aiTeam = AIteamtype == Teamtype::AIteam;
    sdk::squad::AgentGun* gun = Gunref.get();
    sdk::squad::AgentHealth* health = Healthref.get();
    if (gun) gun->IsAITeam = aiTeam;
    if (health) {
        health->CheckIsAIteam = aiTeam;
        for (const Ref<Collider>& collider : health->colliders) {
            if (!collider) continue;
            // Projectilehit reads this flag on the box it strikes, so each box needs the side and
            // not just the health component.
            if (auto* box = collider->gameObject().getComponent<sdk::squad::HitBox>()) box->IsAITeam = aiTeam;
        }
    }
    if (sdk::squad::TargetTracker* tracker = Targettrackerref.get()) {
        if (aiTeam) {
            // The AI side is team 1 and the other side team 2; each names the other as an enemy,
            // along with 0 and 3.
            tracker->teamNumber = 1;
            tracker->alliedTeams = {1};
            tracker->enemyTeams = {0, 2, 3};
        } else {
            tracker->teamNumber = 2;
            tracker->alliedTeams = {2};
            tracker->enemyTeams = {1, 0, 3};
        }
        // Registered only once the number and both lists are filled in, so the registration sees
        // the new side.
        tracker->registerTeam();
    }
    // Uses the health at the time of the call: 100 gives 5 damage, 60 gives 3. It has to come
    // before the gun is handed the value below. Without a health component the earlier damage
    // stays.
    if (health) Damagevalue = health->health / 20.0f;
    if (gun) {
        gun->Applydamagevalue = Damagevalue;
        gun->Applydamagetoplayer = Damagetoplayer;
    }
}

// Ends whatever overrides the idle behaviour, stores the new kind, then rebuilds. The rebuild
// comes last because it is what puts the stored kind into effect.
void AIproperties::Switchidlebehaviour(IdleBehaviour kind) {
    sdk::squad::BehaviourController* behaviour = Behaviourref.get();
    if (!behaviour) return;
    behaviour->endOverridingBehaviour();
    behaviour->setIdleBehaviour(kind);
    behaviour->rebuildDefaultBehaviours();
}

void AIproperties::SetWanderNow() {
    if (IsDrone) return;
    Switchidlebehaviour(IdleBehaviour::Wander);
}

void AIproperties::SetPlayerbehaviournow() {
    // The switch comes before the player is looked up, so an agent changes to moving to its target
    // even when there is no player to set.
    Switchidlebehaviour(IdleBehaviour::MoveToTarget);
    Playercontrol* player = Playercontrol::Obj;
    sdk::squad::BehaviourController* behaviour = Behaviourref.get();
    if (!player || !behaviour) return;
    behaviour->setTarget(player->Mainpalyerobj ? player->Mainpalyerobj.get() : &player->gameObject());
}

void AIproperties::SetSearchelelmentbehaviournow(GameObject* targetobj) {
    Switchidlebehaviour(IdleBehaviour::MoveToTarget);
    if (sdk::squad::BehaviourController* behaviour = Behaviourref.get()) behaviour->setTarget(targetobj);
}

void AIproperties::SetPatrolbehaviournow() {
    Log::info("Patrol");
    Switchidlebehaviour(IdleBehaviour::Patrol);
}

void AIproperties::SetSearchnow() {
    if (sdk::squad::BehaviourController* behaviour = Behaviourref.get())
        behaviour->setIdleBehaviour(IdleBehaviour::Search);
}

void AIproperties::SetEngageNow() {
    if (sdk::squad::BehaviourController* behaviour = Behaviourref.get()) behaviour->requestEngage();
}

void AIproperties::Disableallcomponents() {
    if (NavMeshAgent* agent = Thisagent.get()) {
        // Saved before it is zeroed, because Enableallcomponents has no other source for the
        // speed.
        StoreNavigationspeed = agent->speed;
        agent->speed = 0.0f;
    }
    enable(Aimrotatorref.get(), false);
    enable(Soundref.get(), false);
    enable(Coverfinderref.get(), false);
    enable(Gunref.get(), false);
    enable(Animationdriverref.get(), false);
    enable(Targettrackerref.get(), false);
    enable(AIanim.get(), false);
    if (GameObject* effects = Guneffects.get()) effects->setActive(false);
}

// Meant to follow Disableallcomponents: the saved speed starts at 0, so without an earlier freeze
// this would stop the agent's navigation.
void AIproperties::Enableallcomponents() {
    if (NavMeshAgent* agent = Thisagent.get()) agent->speed = StoreNavigationspeed;
    enable(Aimrotatorref.get(), true);
    enable(Soundref.get(), true);
    enable(Coverfinderref.get(), true);
    enable(Gunref.get(), true);
    enable(Animationdriverref.get(), true);
    enable(Targettrackerref.get(), true);
    enable(AIanim.get(), true);
}

void AIproperties::Disablemapicon() {
    // Set even when there is no match controller, so an agent that leaves play before Start runs
    // cannot join the list afterwards.
    delisted_ = true;
    listed_ = false;
    if (UIcontrol* match = UIcontrol::Obj) {
        std::erase_if(match->AllAIagents, [this](const Ref<Component>& c) { return c.get() == this; });
    }
    if (GameObject* effects = Guneffects.get()) effects->setActive(false);
}

}  // namespace kestrel
