/*
 * Fires the player's gun at boxes set up in its line of fire and checks what a shot leaves behind:
 * the bullet count, shells, sound, pooled impact effects, headshots and toppled target boards. The
 * fixture draws the gun before each test, boxAhead places a target on the camera's aim, and shoot
 * sends one shot through Call_Fire. Results are read from the gun, from the pools and from static
 * counters. Those counters and the effects outlive a single shot, so the tests reset them or
 * compare before and after, and the table tests destroy each target before the next one is placed.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/weapons/WeaponManger.h"
#include "game/world/Poolmanager.h"
#include "game/world/Tutorialscript.h"
#include "sdk/squad/AgentHealth.h"
#include "sdk/squad/HitBox.h"
#include "tests/support/PlayerFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class WeaponMangerTest : public testing::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The board count is static and would carry over from an earlier test. It is cleared after
        // the base set-up and before the gun is drawn.
        Tutorialscript::Targetboardcount = 0;
        drawGun();
    }
    WeaponManger& gun() { return *WeaponManger::myScript; }
    /// A box straight down the line of fire, `distance` ahead of the aim (the camera looks down at
    /// the player, so the floor is met about 8 m out).
    GameObject* boxAhead(const std::string& name, float distance, const std::string& tag = "Untagged") {
        Transform& aim = gun().Camerobj->transform();
        GameObject* g = GameObject::create(name);
        // Turned like the camera, so its thin side lies along the shot and its face is square to
        // it. The tests use a distance of 5, nearer than the floor at about 8, so the box is met
        // first.
        g->transform().setPositionAndRotation(aim.position() + aim.forward() * distance, aim.rotation());
        g->addComponent<BoxCollider>(Vec3(2.0f, 2.0f, 0.5f));
        g->setTag(tag);
        return g;
    }
    int activeIn(int entry) {
        int n = 0;
        // Empty entries are skipped. Effects of earlier shots may still be showing, so callers
        // compare the count before and after a shot.
        for (auto& o : Poolmanager::Obj->Allbulletobjects[std::size_t(entry)].Objectpool) n += o && o->activeSelf();
        return n;
    }
    /// One shot through Call_Fire, with the rate of fire out of the way.
    void shoot() {
        // The time from which the next shot is allowed goes back to zero, so shots on neighbouring
        // frames are not held up by the 0.1 s between rounds.
        gun().nextTime = 0.0f;
        gun().Call_Fire();
        frames(1);
    }
};

TEST_F(WeaponMangerTest, AtMostOneShotPerCallAndNoCatchingUp) {
    WeaponManger& g = gun();
    int before = g.FiredBullets;
    g.Call_Fire();
    g.Call_Fire();  // the same frame
    EXPECT_EQ(g.FiredBullets, before + 1);
    // A second of idling is worth ten shots at 0.1 s, yet the next call fires one. The call a
    // frame later comes too soon, so the total is two, not three or more.
    seconds(1.0f);  // idle: the next frame still fires only once
    g.Call_Fire();
    frames(1);
    g.Call_Fire();
    EXPECT_EQ(g.FiredBullets, before + 2);

    // Held down: about ten a second at 0.1 s.
    int start = g.FiredBullets;
    // Sixty frames make about one second, or ten intervals of 0.1 s. One more or less is allowed
    // for where the first shot falls.
    for (int i = 0; i < 60; ++i) {
        g.Call_Fire();
        frames(1);
    }
    EXPECT_NEAR(g.FiredBullets - start, 10, 1);
}

TEST_F(WeaponMangerTest, TheEmptyingShotStillSoundsAndThrowsItsShellThenReloadShotsDoNothing) {
    WeaponManger& g = gun();
    g.MagazineSize = 3;
    shoot();
    shoot();
    // A shell appears some time after its shot. Waiting here lets those of the first two shots
    // come out, so the count taken next is settled.
    seconds(0.6f);
    std::size_t shells = g.Bulletshells.size();
    shoot();  // empties the magazine
    EXPECT_TRUE(g.Isreloading);
    EXPECT_TRUE(player().IsReloading);
    EXPECT_TRUE(g.fireAudioSource->isPlaying());
    seconds(0.6f);
    EXPECT_EQ(g.Bulletshells.size(), shells + 1);

    seconds(1.0f);  // the gunshot is over
    // The sound of the emptying shot has to be over first, or the silence checked below would
    // prove nothing.
    ASSERT_FALSE(g.fireAudioSource->isPlaying());
    int marks = activeIn(4);
    shoot();
    shoot();
    // Calls during a reload are still counted, three shots and two more, but bring no sound, mark
    // or shell. The count goes back to zero when the reload ends.
    EXPECT_EQ(g.FiredBullets, 5);
    EXPECT_FALSE(g.fireAudioSource->isPlaying());
    EXPECT_EQ(activeIn(4), marks);
    seconds(0.6f);
    EXPECT_EQ(g.Bulletshells.size(), shells + 1);
    // The waits since the emptying shot add up to 0.6 + 1.0 + 0.6 + 1.0 = 3.2 s, past the 2.5 s of
    // the reload.
    seconds(1.0f);  // the reload ends 2.5 s after it began
    EXPECT_FALSE(g.Isreloading);
    EXPECT_EQ(g.FiredBullets, 0);
}

TEST_F(WeaponMangerTest, ShellsAreCappedAtTenAndReused) {
    WeaponManger& g = gun();
    for (int i = 0; i < 10; ++i) shoot();
    seconds(0.6f);
    ASSERT_EQ(g.Bulletshells.size(), 10u);
    shoot();  // all ten still showing: no shell for this one
    seconds(0.6f);
    EXPECT_EQ(g.Bulletshells.size(), 10u);
    seconds(2.0f);  // shells hide themselves
    // Shells are hidden, not removed: the list keeps its ten, and the next shot shows one of them
    // again instead of adding an eleventh.
    for (auto& s : g.Bulletshells) EXPECT_FALSE(s->activeSelf());
    shoot();
    seconds(0.6f);
    EXPECT_EQ(g.Bulletshells.size(), 10u);
    int shown = 0;
    for (auto& s : g.Bulletshells) shown += s->activeSelf();
    EXPECT_EQ(shown, 1);
}

TEST_F(WeaponMangerTest, SurfaceEffectsByLayerAndTag) {
    struct Row {
        const char* what;
        int layer;
        const char* tag;
        int entry;  // -1: no effect
    };
    // The last number is the pool entry of the impact expected. The tagged prop shares layer 0
    // with the plain wall, so its tag alone is what leaves it without an effect.
    const Row rows[] = {
        {"untagged wall", 0, "Untagged", 1},
        {"vehicle body", 10, "Playercar", 2},
        {"tagged prop", 0, "Border", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* wall = boxAhead(row.what, 5.0f, row.tag);
        wall->setLayer(row.layer);
        int impacts1 = activeIn(1), impacts2 = activeIn(2), marks = activeIn(4);
        shoot();
        // Makes sure that the shot met this wall. If something else stood in the way, the counts
        // below would describe that instead, so the message names it and its distance.
        ASSERT_EQ(gun().hit.gameObject(), wall) << gun().hit.gameObject()->name() << " at " << gun().hit.distance;
        EXPECT_EQ(activeIn(1) - impacts1, row.entry == 1 ? 1 : 0);
        EXPECT_EQ(activeIn(2) - impacts2, row.entry == 2 ? 1 : 0);
        // Entry 4 is the mark that goes with either kind of impact. A surface without an impact
        // gets no mark.
        EXPECT_EQ(activeIn(4) - marks, row.entry >= 0 ? 1 : 0);
        GameObject::destroy(wall);
        seconds(4.5f);  // effects back in the pool
    }
}

TEST_F(WeaponMangerTest, ImpactFacesTheSurface) {
    GameObject* wall = boxAhead("Wall", 5.0f);
    shoot();
    GameObject* spark = nullptr;
    // One shot was fired, so one effect of this entry should be showing. It must sit on the hit
    // point with its up axis along the surface normal.
    for (auto& o : Poolmanager::Obj->Allbulletobjects[1].Objectpool)
        if (o->activeSelf()) spark = o.get();
    ASSERT_NE(spark, nullptr);
    EXPECT_LT(math::distance(spark->transform().position(), gun().hit.point), 1e-3f);
    EXPECT_LT(math::angle(spark->transform().up(), gun().hit.normal), 0.5f);
    (void)wall;
}

TEST_F(WeaponMangerTest, HeadHitsCountOnlyWhenTheyHurtALivingCombatant) {
    enum class Owner { Bot, Agent, Nobody };
    struct Row {
        const char* what;
        const char* name;
        const char* tag;
        Owner owner;
        bool dead;
        bool paused;
        int headshots;
    };
    // The rows vary the first case: another part of the body, a dead owner, a paused match, an
    // agent with its own tag and health component, or no owner.
    const Row rows[] = {
        {"a living bot's neck and head", "NeckHead", "HitBox", Owner::Bot, false, false, 1},
        {"a living bot's spine", "Spine", "HitBox", Owner::Bot, false, false, 0},
        {"a dead bot's neck and head (its ragdoll)", "NeckHead", "HitBox", Owner::Bot, true, false, 0},
        {"a living bot's neck and head in a paused match", "NeckHead", "HitBox", Owner::Bot, false, true, 0},
        {"a living agent's head", "Skull", "Head", Owner::Agent, false, false, 1},
        {"a dead agent's head", "Skull", "Head", Owner::Agent, true, false, 0},
        {"a head box of nobody", "NeckHead", "HitBox", Owner::Nobody, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UIcontrol::Noofheadshots = 0;
        GameObject* box = boxAhead(row.name, 5.0f, row.tag);
        box->getComponent<BoxCollider>()->setTrigger(true);  // live hit boxes are kinematic triggers
        auto* body = box->addComponent<Rigidbody>();
        body->setKinematic(true);
        AIplayerhealthscript* health = nullptr;
        sdk::squad::AgentHealth* agent = nullptr;
        if (row.owner == Owner::Bot) {
            health = box->addComponent<AIplayerhealthscript>();
            health->IsDead = row.dead;
            box->addComponent<AIplayerhitbox>()->_Healthscript = health;
        } else if (row.owner == Owner::Agent) {
            agent = box->addComponent<sdk::squad::AgentHealth>();
            // A bot is dead by its flag, an agent by its health, so -20 stands for one already
            // killed.
            agent->health = row.dead ? -20.0f : 100.0f;
            box->addComponent<sdk::squad::HitBox>()->healthComponent = agent;
        }
        // The pause covers just the shot. It is lifted before the wait at the end of the row, and
        // before the next row begins.
        UIcontrol::IsgamePaused = row.paused;
        int flesh = activeIn(0);
        shoot();
        UIcontrol::IsgamePaused = false;
        EXPECT_EQ(UIcontrol::Noofheadshots, row.headshots);
        // This also proves that the shot landed, so a headshot count of 0 in a row comes from the
        // rule and not from a miss.
        EXPECT_EQ(activeIn(0) - flesh, 1);  // the flesh impact shows on every hit box
        GameObject::destroy(box);
        seconds(1.0f);
    }
}

TEST_F(WeaponMangerTest, ATargetBoardCountsOnceWhenKnockedOver) {
    GameObject* board = boxAhead("Board", 5.0f, "Targetboard");
    auto* body = board->addComponent<Rigidbody>();
    // A standing board is kinematic. The first hit turns that off, which lets it fall and marks it
    // as counted, so the second shot adds nothing.
    body->setKinematic(true);
    shoot();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(Tutorialscript::Targetboardcount, 1);
    shoot();  // already toppled (and maybe still in the line of fire)
    EXPECT_EQ(Tutorialscript::Targetboardcount, 1);
}

// Each toppled board writes the count; only the third moves the tutorial on, and only from its
// shooting step.
TEST_F(WeaponMangerTest, OnlyTheThirdToppledBoardMovesTheTutorialOn) {
    Tutorialmode::Chosen = Tutorialmode::Tutorial;
    Tutorialscript& tutorial = *GameObject::create("Tutorial")->addComponent<Tutorialscript>();
    tutorial.Showtargetboardtext = GameObject::create("Boardstext")->addComponent<Text>();
    tutorial.Zoominbtnhelp = GameObject::create("Zoominbtnhelp");
    tutorial.Zoominbtnhelp->setActive(false);
    // Puts the tutorial at its shooting step, the one from which the third board may move it on.
    tutorial.count = 2;
    struct Row {
        const char* text;
        int step;
    };
    // The count starts at 0 from SetUp and goes up by one per row. The fourth board still writes
    // "4/3", but the step stays at 3.
    const Row rows[] = {{"1/3", 2}, {"2/3", 2}, {"3/3", 3}, {"4/3", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        GameObject* board = boxAhead("Board", 5.0f, "Targetboard");
        // A fresh kinematic board is needed in each row, since one that has already toppled is not
        // counted again.
        board->addComponent<Rigidbody>()->setKinematic(true);
        shoot();
        EXPECT_EQ(tutorial.Showtargetboardtext->text, row.text);
        EXPECT_EQ(tutorial.count, row.step);
        // Shown once, by the third: hidden again, a fourth board does not bring it back.
        EXPECT_EQ(tutorial.Zoominbtnhelp->activeSelf(), std::string(row.text) == "3/3");
        tutorial.Zoominbtnhelp->setActive(false);
        GameObject::destroy(board);
        frames(1);
    }
}

}  // namespace
}  // namespace kestrel
