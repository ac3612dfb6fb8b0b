/*
 * Checks squad agents in the battle around them: what their projectiles take from each side and
 * from the player, what a death does to the kill count, the agent list and the transport's waves,
 * and where an item-seeking agent walks. The SquadAgentsTest cases place agents around the
 * fixture's `start` and act on them directly, so little is left to chance. The last test loads the
 * battle scene and lets two squads fight by themselves. The kill count, agent list and pickup list
 * are reached through UIcontrol and outlive a table row, so rows set or clear what they measure.
 */
#include "content/bots/SquadAgents.h"
#include "content/world/Island.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/AIproperties.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/world/Checkelement.h"
#include "sdk/squad/Squad.h"
#include "tests/support/PlayerFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;
namespace squad = sdk::squad;

// Squad agents on the level floor beside the landed player.
class SquadAgentsTest : public PlayerTest {
protected:
    // The frame run here lets the new agent start up before a test touches it; the death test
    // counts on it being listed in AllAIagents by the time this returns.
    AIproperties& agent(Teamtype team, Vec3 offset) {
        GameObject* g = content::placeSquadAgent(start + offset, team);
        frames(1);
        return *g->getComponent<AIproperties>();
    }
    // `part` must name a child found from the agent's root that carries a HitBox, as "Torso" and
    // "Head" do.
    static squad::HitBox& box(AIproperties& a, const char* part) {
        return *a.transform().find(part)->gameObject().getComponent<squad::HitBox>();
    }
    // One projectile of `from`'s gun, fired from beside the target straight at its part, flown out.
    void shootAt(AIproperties& from, Transform& at, float damage) {
        // The damage travels by way of the gun and stays set on it, so every call writes it anew
        // before firing.
        from.Gunref->Applydamagevalue = damage;
        // The shot starts 3 units from the part on its -Z side, wherever the shooter stands, so
        // nothing between shooter and target can stop it.
        const Vec3 muzzle = at.position() + Vec3(0.0f, 0.0f, -3.0f);
        from.Fireprojectile(*from.Gunref, muzzle, math::lookRotation(at.position() - muzzle, math::kUp));
        seconds(0.3f);
    }
};

TEST_F(SquadAgentsTest, ProjectilesFollowTheTeamRulesDealOneToThePlayerAndTenfoldOnTheHead) {
    AIproperties& shooterAi = agent(Teamtype::AIteam, {-20.0f, 0.0f, 0.0f});
    AIproperties& shooterAlly = agent(Teamtype::Playerteam, {-20.0f, 0.0f, 6.0f});
    struct Row {
        const char* what;
        AIproperties* shooter;
        Teamtype targetTeam;
        const char* part;
        float damage;
        float healthLost;
    };
    const Row rows[] = {
        {"AI side on the AI side: nothing", &shooterAi, Teamtype::AIteam, "Torso", 15.0f, 0.0f},
        {"AI side on the player's side", &shooterAi, Teamtype::Playerteam, "Torso", 15.0f, 15.0f},
        {"the player's side on the AI side", &shooterAlly, Teamtype::AIteam, "Torso", 15.0f, 15.0f},
        {"the player's side on its own", &shooterAlly, Teamtype::Playerteam, "Torso", 15.0f, 15.0f},
        {"a head: 15 becomes 150", &shooterAlly, Teamtype::AIteam, "Head", 15.0f, 150.0f},
    };
    float x = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Earlier targets stay in the scene, so each new one stands 4 further along X: 4, 8, up to
        // 20 for the fifth row.
        AIproperties& target = agent(row.targetTeam, {x += 4.0f, 0.0f, 12.0f});
        target.Behaviourref->setEnabled(false);  // stands still to be hit
        // High enough that even the head's 150 leaves the target alive, so the difference is the
        // damage of one hit and no death interferes.
        target.Healthref->health = 1000.0f;
        shootAt(*row.shooter, box(target, row.part).transform(), row.damage);
        EXPECT_FLOAT_EQ(1000.0f - target.Healthref->health, row.healthLost);
    }

    // The player: one point a hit, whatever the projectile carries.
    player().Health = 100.0f;
    Transform& chest = player().transform();
    shooterAi.Gunref->Applydamagevalue = 40.0f;
    // The player's position is at the feet; one unit up puts the shot into the body.
    const Vec3 aimAt = chest.position() + Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 muzzle = aimAt + Vec3(0.0f, 0.0f, -3.0f);
    shooterAi.Fireprojectile(*shooterAi.Gunref, muzzle, math::lookRotation(aimAt - muzzle, math::kUp));
    seconds(0.3f);
    EXPECT_FLOAT_EQ(player().Health, 99.0f);
}

// The wave depends on the kill count after the death being a multiple of ten, whichever side lost
// the agent. A death on the player's side leaves the count as it was, so 0 still brings a wave and
// 3 does not.
TEST_F(SquadAgentsTest, ADeathCountsForTheAiSideOnlyAndEveryTenthBringsAWave) {
    struct Row {
        const char* what;
        Teamtype team;
        int killedBefore;
        int killedAfter;
        bool wave;
    };
    const Row rows[] = {
        {"the AI side's tenth", Teamtype::AIteam, 9, 10, true},
        {"the AI side's fifth", Teamtype::AIteam, 4, 5, false},
        {"the player's side at 0", Teamtype::Playerteam, 0, 0, true},
        {"the player's side at 3", Teamtype::Playerteam, 3, 3, false},
    };
    Trammovement& transport = *Trammovement::Obj;
    float x = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Drops a wave scheduled earlier, by the previous row for instance, so that isInvoking
        // below answers for this death alone.
        transport.cancelInvoke();
        AIproperties& a = agent(row.team, {x += 4.0f, 0.0f, 10.0f});
        ASSERT_EQ(std::count_if(UIcontrol::Obj->AllAIagents.begin(), UIcontrol::Obj->AllAIagents.end(),
                                [&](const Ref<Component>& c) { return c.get() == &a; }),
                  1);
        UIcontrol::Noofenemieskilled = row.killedBefore;
        box(a, "Torso").ApplyDamage(200.0f, 10.0f, math::kForward, true);
        EXPECT_EQ(UIcontrol::Noofenemieskilled, row.killedAfter);
        // No frame runs between the hit and this check, so a scheduled call is still pending and
        // can be seen.
        EXPECT_EQ(transport.isInvoking("CreateAIplayers"), row.wave);
        EXPECT_TRUE(a.Healthref->Isdead);
        EXPECT_FALSE(a.Behaviourref->enabled());
        for (const Ref<Rigidbody>& body : a.Healthref->ragdollBodies) EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(std::none_of(UIcontrol::Obj->AllAIagents.begin(), UIcontrol::Obj->AllAIagents.end(),
                                 [&](const Ref<Component>& c) { return c.get() == &a; }));
        // Dead once: another hit changes nothing.
        box(a, "Torso").ApplyDamage(200.0f, 10.0f, math::kForward, true);
        // Were the second hit counted as a death, the first row would read 11 here instead of 10.
        EXPECT_EQ(UIcontrol::Noofenemieskilled, row.killedAfter);
    }
}

TEST_F(SquadAgentsTest, ANearItemAgentWithATargetWalksToThePickupNearestTheTarget) {
    auto pickup = [&](Vec3 offset) {
        GameObject* g = GameObject::create("Testpickup");
        g->transform().setPosition(start + offset);
        return g->addComponent<Checkelement>();
    };
    UIcontrol::Obj->Allelements.clear();
    // The agent stands at 0 and its target at 32, so the pickups at 2 and 30 swap ranks with the
    // point measured from: 2 and 30 away from the agent, 30 and 2 away from the target.
    Checkelement* nearAgent = pickup({2.0f, 0.0f, 0.0f});
    Checkelement* nearTarget = pickup({30.0f, 0.0f, 0.0f});
    UIcontrol::Obj->Allelements = {nearAgent, nearTarget};
    AIproperties& a = agent(Teamtype::AIteam, {0.0f, 0.0f, 0.0f});
    GameObject* target = GameObject::create("Target");
    target->transform().setPosition(start + Vec3(32.0f, 0.0f, 0.0f));
    a.Behaviourref->setTarget(target);
    a.Behaviourref->setIdleBehaviour(squad::IdleBehaviour::Nearitem);
    // The rebuild follows the change of idle behaviour, so the new set is made with Nearitem in
    // place.
    a.Behaviourref->rebuildDefaultBehaviours();
    frames(2);
    ASSERT_TRUE(a.Behaviourref->destination());
    EXPECT_LT(math::distance(*a.Behaviourref->destination(), nearTarget->transform().position()), 0.01f);

    // Without a target, from where it stands.
    AIproperties& b = agent(Teamtype::AIteam, {0.0f, 0.0f, 4.0f});
    // This agent stands at z = 4, about 4.5 from the first pickup and about 30 from the second, so
    // the near one is the right choice.
    frames(2);
    ASSERT_TRUE(b.Behaviourref->destination());
    EXPECT_LT(math::distance(*b.Behaviourref->destination(), nearAgent->transform().position()), 0.01f);
}

// A squad of each side on the island's open ground: they find each other by team, fire bursts of
// pooled projectiles, and agents die as ragdolls.
class SquadFightTest : public GameTest {};

TEST_F(SquadFightTest, TwoSquadsFightUntilAgentsFall) {
    enter("Mainscene");
    const Vec3 ground = content::island::openGround();
    std::vector<AIproperties*> all;
    for (int i = 0; i < 3; ++i) {
        all.push_back(content::placeSquadAgent(ground + Vec3(float(i) * 2.0f, 0.0f, -12.0f), Teamtype::AIteam)
                          ->getComponent<AIproperties>());
        all.push_back(content::placeSquadAgent(ground + Vec3(float(i) * 2.0f, 0.0f, 12.0f), Teamtype::Playerteam)
                          ->getComponent<AIproperties>());
    }
    int shots = 0, dead = 0;
    bool engaged = false;
    // Ends at the first second that finds somebody dead, and gives up after 60.
    for (int s = 0; s < 60 && dead == 0; ++s) {
        seconds(1.0f);
        // Latched, because an agent seen engaging in one second may have stopped by the next.
        for (AIproperties* a : all) engaged = engaged || a->Behaviourref->engaging();
        dead = int(std::count_if(all.begin(), all.end(), [](AIproperties* a) { return a->Healthref->Isdead; }));
    }
    for (AIproperties* a : all) shots += a->Gunref->shotsFired();
    EXPECT_TRUE(engaged);
    EXPECT_GT(shots, 0);
    ASSERT_GT(dead, 0);
    for (AIproperties* a : all) {
        if (!a->Healthref->Isdead) continue;
        for (const Ref<Rigidbody>& body : a->Healthref->ragdollBodies) EXPECT_FALSE(body->isKinematic());
    }
}

}  // namespace
}  // namespace kestrel::testing
