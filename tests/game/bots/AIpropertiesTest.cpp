/*
 * Checks how a squad agent driven by AIproperties is set up, takes a side, freezes and changes
 * behaviour. A fixture assembles an inactive agent, fills in its settings and then activates it,
 * so that creation runs on a finished object; the tests then call one switch at a time and read
 * the result from the sibling components. A derived fixture adds a ragdoll model and the component
 * that wires it into an agent. The agents, the match controller and the player find each other
 * through UIcontrol::Obj and Playercontrol::Obj, so the order in which a test creates them
 * matters, and loops that create a controller or player destroy it before the next turn.
 */
#include "content/characters/Humanoid.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AIproperties.h"
#include "game/bots/CheckAIplayercharactersnow.h"
#include "game/bots/Ragdollbones.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "tests/support/GameFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;
using sdk::squad::IdleBehaviour;
namespace squad = sdk::squad;

// Callers name just the fields they change, as in {.bullet = ..., .gunSlot = 42}. Designated
// initializers must follow declaration order, so moving a member here can break those calls.
struct Settings {
    Teamtype team = Teamtype::AIteam;
    Bullettype bullet = Bullettype::Rifle;
    bool drone = false;
    bool coverFinder = true;
    std::size_t moveSounds = 0;
    int gunSlot = 0;  // the gun's own slot setting before creation
};

class AIpropertiesTest : public testing::GameTest {
protected:
    /// A squad agent as a prefab would assemble one: the squad-AI parts first, AIproperties last,
    /// all coming to life together.
    AIproperties& agent(const Settings& s = {}) {
        GameObject* root = GameObject::create("Agent");
        // The root stays inactive while parts are added and fields are set. Activating it earlier
        // would let creation run before the bullet type, the gun slot and the sound list are in
        // place.
        root->setActive(false);
        root->addComponent<squad::BehaviourController>()->setIdleBehaviour(IdleBehaviour::Patrol);
        root->addComponent<squad::AimRotator>();
        root->addComponent<squad::AgentSound>();
        if (s.coverFinder) root->addComponent<squad::CoverFinder>();
        root->addComponent<squad::AgentGun>()->Bullettypevalue = s.gunSlot;
        root->addComponent<squad::AnimationDriver>();
        root->addComponent<squad::TargetTracker>();
        root->addComponent<squad::AgentHealth>();
        root->addComponent<NavMeshAgent>()->speed = 3.5f;
        // The animator sits on a child, so a component lookup on the root would not find it; it is
        // handed over through AIanim below.
        auto* body = GameObject::create("Body", &root->transform())->addComponent<Animator>();
        auto* p = root->addComponent<AIproperties>();
        p->AIteamtype = s.team;
        p->_Currentbullettype = s.bullet;
        p->IsDrone = s.drone;
        p->AIanim = body;
        p->Guneffects = GameObject::create("Guneffects", &root->transform());
        // The entries stay empty, because the tests need just the size of the list, which bounds
        // Randomnum.
        p->Movesounds.resize(s.moveSounds);
        root->setActive(true);
        return *p;
    }
    // UIcontrol::Obj is usable as soon as this returns: an agent created right afterwards is
    // listed without a frame in between, while agents that already existed join during the
    // following frames.
    static UIcontrol& match() {
        auto* m = GameObject::create("Match")->addComponent<UIcontrol>();
        m->AllLevelTimervalues = {0, 300, 600, 900};
        return *m;
    }
    // True for exactly one entry. A duplicate counts as a failure just like an absent agent, so
    // callers also prove that nothing was added twice.
    static bool listed(const AIproperties& p) {
        if (!UIcontrol::Obj) return false;
        const auto& list = UIcontrol::Obj->AllAIagents;
        return std::count_if(list.begin(), list.end(), [&](const Ref<Component>& c) { return c.get() == &p; }) == 1;
    }
    /// Hit boxes on colliders of the agent's health list, as the rig wiring leaves them.
    static std::vector<squad::HitBox*> hitBoxes(AIproperties& p, int count) {
        std::vector<squad::HitBox*> boxes;
        for (int i = 0; i < count; ++i) {
            GameObject* bone = GameObject::create("Bone", &p.transform());
            // The collider joins the health list and the hit box goes on the same bone, so a box
            // can be reached from the agent by way of its health component's colliders.
            p.Healthref->colliders.push_back(bone->addComponent<BoxCollider>());
            boxes.push_back(bone->addComponent<squad::HitBox>());
            boxes.back()->healthComponent = p.Healthref.get();
        }
        return boxes;
    }
    static squad::BehaviourController& behaviour(AIproperties& p) { return *p.Behaviourref; }
};

// ---- Creation -------------------------------------------------------------------------------

TEST_F(AIpropertiesTest, BulletTypesSelectTheirPoolSlots) {
    // Pairs of bullet type value and expected slot, for instance 4 gives 11. The values 12 and -1
    // have no slot of their own and expect 42, the number the gun held before creation.
    const std::pair<int, int> rows[] = {{0, 3}, {1, 2}, {2, 3},  {3, 1},  {4, 11},  {5, 4},   {6, 5},
                                        {7, 6}, {8, 7}, {9, 19}, {10, 8}, {11, 20}, {12, 42}, {-1, 42}};
    for (auto [value, slot] : rows) {
        SCOPED_TRACE(value);
        // No row from 0 to 11 expects 42, so a known type whose slot was not written would show up
        // as a mismatch.
        AIproperties& p = agent({.bullet = Bullettype(value), .gunSlot = 42});
        EXPECT_EQ(p.Gunref->Bullettypevalue, slot);
    }
    // Evaluated by the compiler, so Bulletpoolslot has to stay usable in constant expressions, and
    // a change that gives these two types different slots stops the build.
    static_assert(Bulletpoolslot(Bullettype::Rifle, 0) == Bulletpoolslot(Bullettype::Sniper, 0));
}

TEST_F(AIpropertiesTest, CreationFindsItsPartsAndHandsTheGunABackReference) {
    // The cover finder is left out to show that creation copes without it: its reference stays
    // empty and the other parts are still found.
    AIproperties& p = agent({.coverFinder = false});
    GameObject& self = p.gameObject();
    EXPECT_EQ(p.Behaviourref, self.getComponent<squad::BehaviourController>());
    EXPECT_EQ(p.Aimrotatorref, self.getComponent<squad::AimRotator>());
    EXPECT_EQ(p.Soundref, self.getComponent<squad::AgentSound>());
    EXPECT_FALSE(p.Coverfinderref);
    EXPECT_EQ(p.Animationdriverref, self.getComponent<squad::AnimationDriver>());
    EXPECT_EQ(p.Targettrackerref, self.getComponent<squad::TargetTracker>());
    EXPECT_EQ(p.Healthref, self.getComponent<squad::AgentHealth>());
    EXPECT_EQ(p.Thisagent, self.getComponent<NavMeshAgent>());
    ASSERT_TRUE(p.Gunref);
    EXPECT_EQ(p.Gunref->AIpropertiesref.get(), &p);
    // Creation has already passed a damage value to the gun, with no call to SetTeamsNow from the
    // test. It equals what a twentieth of 100 health gives.
    EXPECT_FLOAT_EQ(p.Gunref->Applydamagevalue, 5.0f);
}

TEST_F(AIpropertiesTest, RandomnumIndexesTheMoveSounds) {
    std::vector<int> seen(4, 0);
    // Randomnum is drawn at creation, hence a new agent per draw. With four equally likely values,
    // the chance that 200 draws miss a given one is 0.75 to the power 200, about 1 in 10^25, so
    // the check below does not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        int n = agent({.moveSounds = 4}).Randomnum;
        // These two stop the test on a bad value, since n is used as an index into seen right
        // after.
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 4);
        ++seen[std::size_t(n)];
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int c) { return c > 0; }));
    // An empty sound list gives 0, which is not a valid index there, so code that plays a sound
    // must check the size first.
    EXPECT_EQ(agent({.moveSounds = 0}).Randomnum, 0);
}

TEST_F(AIpropertiesTest, AgentsJoinTheMatchOnceAndLeaveWhenOutOfPlay) {
    AIproperties& early = agent();  // before the match controller: joins when it starts
    EXPECT_FALSE(listed(early));
    match();
    AIproperties& late = agent();
    EXPECT_TRUE(listed(late));
    frames(2);
    EXPECT_TRUE(listed(early));
    // Checked again after the controller has started: late joined by itself at creation, and
    // gathering the earlier agents must not enter it a second time.
    EXPECT_TRUE(listed(late));
    EXPECT_EQ(UIcontrol::Obj->AllAIagents.size(), 2u);

    // Switched on first, so that finding it off below proves that Disablemapicon hid it.
    early.Guneffects->setActive(true);
    early.Disablemapicon();
    EXPECT_FALSE(listed(early));
    EXPECT_TRUE(listed(late));
    EXPECT_FALSE(early.Guneffects->activeSelf());
    early.Disablemapicon();  // twice is harmless
    EXPECT_EQ(UIcontrol::Obj->AllAIagents.size(), 1u);
}

TEST_F(AIpropertiesTest, WithoutAMatchControllerNothingIsListed) {
    AIproperties& p = agent();
    frames(2);
    // With no controller there is no list to leave, yet the call must still get through and hide
    // the gun effects.
    p.Disablemapicon();
    EXPECT_EQ(UIcontrol::Obj, nullptr);
    EXPECT_FALSE(p.Guneffects->activeSelf());
}

// ---- Teams ----------------------------------------------------------------------------------

TEST_F(AIpropertiesTest, SetTeamsNowAppliesTheSide) {
    struct Row {
        Teamtype team;
        bool aiFlags;
        int teamNumber;
        // Compared as vectors, so the order counts too: {1, 0, 3} does not match {0, 1, 3}.
        std::vector<int> allies, enemies;
    };
    // One agent switched back and forth, so that each flag is seen both set and cleared.
    const Row rows[] = {
        {Teamtype::Playerteam, false, 2, {2}, {1, 0, 3}},
        {Teamtype::AIteam, true, 1, {1}, {0, 2, 3}},
        {Teamtype::Playerteam, false, 2, {2}, {1, 0, 3}},
    };
    AIproperties& p = agent();
    // The boxes have to exist before SetTeamsNow runs, because the side is written into the boxes
    // present at the time of the call.
    std::vector<squad::HitBox*> boxes = hitBoxes(p, 3);
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.team));
        p.AIteamtype = row.team;
        p.SetTeamsNow();
        EXPECT_EQ(p.Gunref->IsAITeam, row.aiFlags);
        EXPECT_EQ(p.Healthref->CheckIsAIteam, row.aiFlags);
        for (squad::HitBox* box : boxes) EXPECT_EQ(box->IsAITeam, row.aiFlags);
        squad::TargetTracker& tracker = *p.Targettrackerref;
        EXPECT_EQ(tracker.teamNumber, row.teamNumber);
        EXPECT_EQ(tracker.alliedTeams, row.allies);
        EXPECT_EQ(tracker.enemyTeams, row.enemies);
        // The tracker's registration is separate from its teamNumber. Both must move together on a
        // switch, or the agent would stay registered under its former team.
        EXPECT_EQ(tracker.registeredTeam(), row.teamNumber);
    }
}

TEST_F(AIpropertiesTest, SetTeamsNowDerivesTheDamageFromHealth) {
    // Damage is a twentieth of the current health: 300 gives 15, 100 gives 5 and 50 gives 2.5. The
    // damage to the player is passed on unscaled and stays 2.5 in each row.
    const std::pair<float, float> rows[] = {{300.0f, 15.0f}, {100.0f, 5.0f}, {50.0f, 2.5f}};
    for (auto [health, damage] : rows) {
        SCOPED_TRACE(health);
        AIproperties& p = agent();
        p.Healthref->health = health;
        p.Damagetoplayer = 2.5f;
        p.SetTeamsNow();
        EXPECT_FLOAT_EQ(p.Damagevalue, damage);
        EXPECT_FLOAT_EQ(p.Gunref->Applydamagevalue, damage);
        EXPECT_FLOAT_EQ(p.Gunref->Applydamagetoplayer, 2.5f);
    }
}

// ---- Freezing -------------------------------------------------------------------------------

TEST_F(AIpropertiesTest, FreezingSwitchesThePartsAndKeepsTheSpeed) {
    for (bool coverFinder : {true, false}) {
        SCOPED_TRACE(coverFinder);
        AIproperties& p = agent({.coverFinder = coverFinder});
        // The behaviour controller is left out of this list on purpose, as it has to stay enabled
        // while the agent is frozen.
        std::vector<Component*> parts = {p.Aimrotatorref.get(),      p.Soundref.get(),         p.Gunref.get(),
                                         p.Animationdriverref.get(), p.Targettrackerref.get(), p.AIanim.get()};
        if (coverFinder) parts.push_back(p.Coverfinderref.get());
        p.Guneffects->setActive(true);

        p.Disableallcomponents();
        // The speed must be stored before it is zeroed: 3.5 goes into StoreNavigationspeed, the
        // agent drops to 0, and Enableallcomponents copies the 3.5 back.
        EXPECT_FLOAT_EQ(p.StoreNavigationspeed, 3.5f);
        EXPECT_FLOAT_EQ(p.Thisagent->speed, 0.0f);
        for (Component* c : parts) EXPECT_FALSE(c->enabled());
        EXPECT_TRUE(p.Behaviourref->enabled());
        EXPECT_FALSE(p.Guneffects->activeSelf());
        // Disabling the tracker also gives up its team registration, so a frozen agent is no
        // longer registered under a team.
        EXPECT_EQ(p.Targettrackerref->registeredTeam(), squad::TargetTracker::kUnregistered);

        p.Enableallcomponents();
        EXPECT_FLOAT_EQ(p.Thisagent->speed, 3.5f);
        for (Component* c : parts) EXPECT_TRUE(c->enabled());
        EXPECT_FALSE(p.Guneffects->activeSelf());  // shown again only by the next shot

        // Freezing and releasing must come in pairs. The first call stores 3.5 and sets 0; the
        // second stores that 0 over the 3.5, so the release afterwards leaves the agent at speed
        // 0.
        p.Disableallcomponents();
        p.Disableallcomponents();
        EXPECT_FLOAT_EQ(p.StoreNavigationspeed, 0.0f);
        p.Enableallcomponents();
        EXPECT_FLOAT_EQ(p.Thisagent->speed, 0.0f);
    }
}

// ---- Behaviour switches ---------------------------------------------------------------------

TEST_F(AIpropertiesTest, BehaviourSwitchesEndEngagementAndRebuild) {
    Playercontrol& player = *GameObject::create("Player")->addComponent<Playercontrol>();
    GameObject* item = GameObject::create("Item");
    struct Row {
        const char* name;
        std::function<void(AIproperties&)> call;
        IdleBehaviour kind;
        GameObject* target;  // nullptr: not checked
    };
    const Row rows[] = {
        {"wander", [](AIproperties& p) { p.SetWanderNow(); }, IdleBehaviour::Wander, nullptr},
        {"patrol", [](AIproperties& p) { p.SetPatrolbehaviournow(); }, IdleBehaviour::Patrol, nullptr},
        {"player", [](AIproperties& p) { p.SetPlayerbehaviournow(); }, IdleBehaviour::MoveToTarget,
         &player.gameObject()},
        {"element", [&](AIproperties& p) { p.SetSearchelelmentbehaviournow(item); }, IdleBehaviour::MoveToTarget, item},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AIproperties& p = agent();
        // Starts from Search, which no row expects. Without this the patrol row would pass even if
        // its call did nothing, because agents are created with Patrol.
        behaviour(p).setIdleBehaviour(IdleBehaviour::Search);
        behaviour(p).rebuildDefaultBehaviours();
        p.SetEngageNow();
        EXPECT_TRUE(behaviour(p).engaging());
        row.call(p);
        EXPECT_FALSE(behaviour(p).engaging());
        EXPECT_EQ(behaviour(p).idleBehaviour(), row.kind);
        // The stored kind and the running one are separate. These switches must also rebuild, or
        // the agent would go on with Search while reporting the new kind.
        EXPECT_EQ(behaviour(p).runningIdleBehaviour(), row.kind);
        if (row.target) {
            EXPECT_EQ(behaviour(p).target(), row.target);
        }
    }
}

TEST_F(AIpropertiesTest, PatrolIsLogged) {
    std::vector<std::string> lines;
    int sink = Log::addSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    agent().SetPatrolbehaviournow();
    // The sink writes into the local vector by reference, so it has to be removed before that
    // vector goes out of scope.
    Log::removeSink(sink);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Patrol"), 1);
}

TEST_F(AIpropertiesTest, SetSearchnowOnlyStoresTheKind) {
    AIproperties& p = agent();
    GameObject* item = GameObject::create("Item");
    p.SetSearchelelmentbehaviournow(item);
    p.SetEngageNow();
    // Unlike the other switches this one does not rebuild, end the engagement or touch the target.
    // The stored kind becomes Search while MoveToTarget keeps running until a later rebuild.
    p.SetSearchnow();
    EXPECT_EQ(behaviour(p).idleBehaviour(), IdleBehaviour::Search);
    EXPECT_EQ(behaviour(p).runningIdleBehaviour(), IdleBehaviour::MoveToTarget);
    EXPECT_TRUE(behaviour(p).engaging());
    EXPECT_EQ(behaviour(p).target(), item);
}

TEST_F(AIpropertiesTest, ADroneNeverWanders) {
    AIproperties& p = agent({.drone = true});
    p.SetPatrolbehaviournow();
    p.SetEngageNow();
    p.SetWanderNow();
    EXPECT_EQ(behaviour(p).runningIdleBehaviour(), IdleBehaviour::Patrol);
    EXPECT_EQ(behaviour(p).idleBehaviour(), IdleBehaviour::Patrol);
    EXPECT_TRUE(behaviour(p).engaging());  // ignored altogether
    // The refusal concerns wandering alone; a drone still follows the switch towards the player.
    p.SetPlayerbehaviournow();
    EXPECT_EQ(behaviour(p).runningIdleBehaviour(), IdleBehaviour::MoveToTarget);
}

TEST_F(AIpropertiesTest, ThePlayerTargetIsItsMainObjectOrElseItself) {
    enum class Player { None, Bare, WithMainObject };
    for (Player kind : {Player::None, Player::Bare, Player::WithMainObject}) {
        SCOPED_TRACE(int(kind));
        GameObject* expected = nullptr;
        if (kind != Player::None) {
            auto* player = GameObject::create("Player")->addComponent<Playercontrol>();
            expected = &player->gameObject();
            if (kind == Player::WithMainObject) {
                player->Mainpalyerobj = GameObject::create("MainPlayer");
                expected = player->Mainpalyerobj.get();
            }
        }
        AIproperties& p = agent();
        // Gives the agent a known target first, so that a switch that leaves the target alone can
        // be told from one that sets it.
        p.SetSearchelelmentbehaviournow(GameObject::create("Earlier target"));
        // With no player the kind still becomes MoveToTarget, but the target stays the earlier one
        // instead of being cleared.
        if (kind == Player::None) expected = behaviour(p).target();
        p.SetPlayerbehaviournow();
        EXPECT_EQ(behaviour(p).idleBehaviour(), IdleBehaviour::MoveToTarget);
        EXPECT_EQ(behaviour(p).target(), expected);
        // One player at a time: this one has to be gone before the next turn creates its own,
        // since Playercontrol::Obj refers to a single player.
        if (Playercontrol* player = Playercontrol::Obj) GameObject::destroy(&player->gameObject());
        frames(1);
    }
}

// ---- Rig wiring -----------------------------------------------------------------------------

class SetvaluesTest : public AIpropertiesTest {
protected:
    /// A humanoid model whose eleven ragdoll bones each carry a dynamic body and a box.
    static content::characters::Humanoid model() {
        GameObject* root = GameObject::create("Model");
        content::characters::Humanoid rig = content::characters::buildHumanoid(*root);
        for (HumanBone role : kRagdollBones) {
            GameObject& bone = rig.bone(role)->gameObject();
            // The bodies start out dynamic, so finding them kinematic later shows that the wiring
            // changed them.
            bone.addComponent<Rigidbody>();
            bone.addComponent<BoxCollider>(Vec3(0.1f));
        }
        return rig;
    }
    static CheckAIplayercharactersnow& wiring(GameObject* agentObject, Animator* newModel) {
        auto* w = GameObject::create("Wiring")->addComponent<CheckAIplayercharactersnow>();
        w->Agentobj = agentObject;
        w->Newmodel = newModel;
        // IsBool is the trigger. The wiring happens in a following frame, which also clears the
        // flag, so callers must run at least one frame before looking at the result.
        w->IsBool = true;
        return *w;
    }
};

TEST_F(SetvaluesTest, WiresTheModelIntoTheAgent) {
    AIproperties& p = agent();
    // Starts under the agent's root, so that its later place under the right hand must come from
    // the wiring.
    GameObject* spawn = GameObject::create("Bulletspawn", &p.transform());
    p.Aimrotatorref->bulletSpawnPoint = &spawn->transform();
    content::characters::Humanoid rig = model();
    CheckAIplayercharactersnow& w = wiring(&p.gameObject(), rig.animator);
    // One frame does the wiring. The second would add another hit box to each bone if the trigger
    // were still set, which the count of one below would catch.
    frames(2);
    EXPECT_FALSE(w.IsBool);

    auto bone = [&](HumanBone b) { return rig.bone(b); };
    EXPECT_EQ(p.Aimrotatorref->spineBone, bone(HumanBone::Spine));
    EXPECT_EQ(spawn->transform().parent(), bone(HumanBone::RightHand));
    squad::AgentHealth& health = *p.Healthref;
    EXPECT_EQ(health.animator, rig.animator);
    // Sizes first, as the loop indexes both lists by bone number. Their order has to match
    // kRagdollBones.
    ASSERT_EQ(health.ragdollBodies.size(), kRagdollBones.size());
    ASSERT_EQ(health.colliders.size(), kRagdollBones.size());
    for (std::size_t i = 0; i < kRagdollBones.size(); ++i) {
        GameObject& object = bone(kRagdollBones[i])->gameObject();
        SCOPED_TRACE(object.name());
        EXPECT_EQ(health.ragdollBodies[i], object.getComponent<Rigidbody>());
        EXPECT_EQ(health.colliders[i], object.getComponent<Collider>());
        EXPECT_TRUE(object.getComponent<Rigidbody>()->isKinematic());
        std::vector<squad::HitBox*> boxes = object.getComponents<squad::HitBox>();
        ASSERT_EQ(boxes.size(), 1u);  // one trigger, one wiring
        EXPECT_EQ(boxes[0]->healthComponent, &health);
        const bool head = kRagdollBones[i] == HumanBone::Head;
        EXPECT_EQ(object.tag(), head ? "Head" : "HitBox");
        EXPECT_FLOAT_EQ(boxes[0]->damageMultiplier, head ? 10.0f : 1.0f);
    }
    EXPECT_EQ(p.Gunref->grenadeSpawnPoint, bone(HumanBone::LeftHand));
    EXPECT_EQ(p.Animationdriverref->bodyAnimator, rig.animator);
    squad::TargetTracker& tracker = *p.Targettrackerref;
    EXPECT_EQ(tracker.targetPoint, bone(HumanBone::Neck));
    EXPECT_EQ(tracker.lineOfSightTarget, bone(HumanBone::Neck));
    EXPECT_EQ(tracker.eye, bone(HumanBone::Neck));
    EXPECT_FLOAT_EQ(tracker.fieldOfView, 360.0f);
    EXPECT_EQ(p.AIanim, rig.animator);
    EXPECT_EQ(p.Guneffects->transform().parent(), bone(HumanBone::RightHand));
}

TEST_F(SetvaluesTest, WiredHitBoxesTakeTheTeamAndTheHeadMultiplier) {
    AIproperties& p = agent({.team = Teamtype::AIteam});
    content::characters::Humanoid rig = model();
    wiring(&p.gameObject(), rig.animator);
    frames(1);
    // Set before SetTeamsNow, which turns 300 health into a Damagevalue of 15.
    p.Healthref->health = 300.0f;
    p.SetTeamsNow();
    for (HumanBone role : kRagdollBones)
        EXPECT_TRUE(rig.bone(role)->gameObject().getComponent<squad::HitBox>()->IsAITeam);

    rig.bone(HumanBone::Head)
        ->gameObject()
        .getComponent<squad::HitBox>()
        ->ApplyDamage(p.Damagevalue, 5.0f, math::kForward, false);
    // The head multiplies by 10: 15 becomes 150, and 300 - 150 leaves 150, so two such shots to
    // the head use up full health.
    EXPECT_FLOAT_EQ(p.Healthref->health, 150.0f);
}

TEST_F(SetvaluesTest, WithoutAnAgentNothingIsWired) {
    content::characters::Humanoid rig = model();
    CheckAIplayercharactersnow& w = wiring(nullptr, rig.animator);
    frames(1);
    // The trigger is cleared even when there is no agent, so the attempt is not repeated each
    // frame; the model keeps its tags and dynamic bodies.
    EXPECT_FALSE(w.IsBool);
    for (HumanBone role : kRagdollBones) {
        GameObject& object = rig.bone(role)->gameObject();
        EXPECT_EQ(object.getComponent<squad::HitBox>(), nullptr);
        EXPECT_EQ(object.tag(), "Untagged");
        EXPECT_FALSE(object.getComponent<Rigidbody>()->isKinematic());
    }
}

// ---- The match controller's pull towards the player ------------------------------------------

TEST_F(AIpropertiesTest, FewWalkingToTargetsSendTheFirstThreeAfterThePlayer) {
    struct Row {
        int agents;
        std::vector<int> walking;  // agents already walking to a target (not the player)
        bool sent;
    };
    // Agents are sent when at least three exist and fewer than three already walk to a target.
    // Four agents with two walking qualify, four with three walking do not, and two agents are too
    // few.
    const Row rows[] = {
        {2, {}, false}, {3, {}, true}, {4, {2, 3}, true}, {4, {0, 1, 3}, false}, {5, {4}, true}, {3, {0, 1, 2}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.agents);
        // Created before the agents, so that they enter its list at creation, in the order of the
        // loop below. The first three in that list are then agents 0 to 2.
        UIcontrol& m = match();
        Playercontrol& player = *GameObject::create("Player")->addComponent<Playercontrol>();
        GameObject* item = GameObject::create("Item");
        std::vector<AIproperties*> agents;
        for (int i = 0; i < row.agents; ++i) agents.push_back(&agent());
        for (int i : row.walking) agents[std::size_t(i)]->SetSearchelelmentbehaviournow(item);

        m.Setenemiestargetplayer();
        for (int i = 0; i < row.agents; ++i) {
            SCOPED_TRACE(i);
            const bool walking = std::find(row.walking.begin(), row.walking.end(), i) != row.walking.end();
            // In the row {4, {2, 3}} agents 0, 1 and 2 get the player, so agent 2 loses its item,
            // while agent 3 keeps walking to it.
            const bool toPlayer = row.sent && i < 3;
            EXPECT_EQ(behaviour(*agents[std::size_t(i)]).target(),
                      toPlayer ? &player.gameObject() : (walking ? item : nullptr));
        }
        // Each row needs its own controller and list, so everything is destroyed and a frame is
        // run before the next row starts.
        GameObject::destroy(&m.gameObject());
        GameObject::destroy(&player.gameObject());
        for (AIproperties* a : agents) GameObject::destroy(&a->gameObject());
        frames(1);
    }
}

}  // namespace
}  // namespace kestrel
