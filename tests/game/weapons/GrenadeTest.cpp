// Grenades from the pool: the fuse from the moment they leave it, the explosion's damage to the
// player and to bots' head boxes with the credit, the push on bodies, and the calls that find
// nothing to throw or no effect to show.
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/weapons/Checkexplosion.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/DestroyExplosion.h"
#include "game/weapons/Grenade.h"
#include "game/world/Poolmanager.h"
#include "tests/support/BotFixture.h"

#include <string>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;

// Index of the grenades in Poolmanager's Allbulletobjects, for GetPoolobject and for reading the
// pool's size and maximum. The tests count on it matching the pool's own setup.
constexpr int kGrenadeEntry = 18;
constexpr int kExplosionEntry = 15;

// Builds on the bot fixture with short ways to place a grenade, an explosion effect or a bot. A
// test can start from the grenade and sit out its fuse, or start from the effect and check the
// damage alone a frame later.
class GrenadeTest : public BotTest {
protected:
    Poolmanager& pool() { return *Poolmanager::Obj; }
    Playercontrol& player() { return *Playercontrol::Obj; }
    /// A grenade from the pool at a point, held there (no gravity) unless `falls`.
    Grenade& grenadeAt(const Vec3& p, bool byPlayer, bool falls = false) {
        // The object comes out active with its fuse already running, so position, gravity and
        // thrower are set at once, before a frame passes. The pool must have a grenade free, since
        // null is what it gives when there is none.
        GameObject* g = pool().GetPoolobject(kGrenadeEntry);
        EXPECT_NE(g, nullptr);
        g->transform().setPosition(p);
        g->getComponent<Rigidbody>()->setUseGravity(falls);
        auto* grenade = g->getComponent<Grenade>();
        grenade->Thrownbyplayer = byPlayer;
        return *grenade;
    }
    /// An explosion effect from the pool at a point (its damage check follows 0.01 s later).
    Checkexplosion& blastAt(const Vec3& p, bool byPlayer) {
        GameObject* e = pool().GetPoolobject(kExplosionEntry);
        EXPECT_NE(e, nullptr);
        e->transform().setPosition(p);
        auto* check = e->getComponent<Checkexplosion>();
        // Set before the delayed check runs, because that check is what credits an elimination to
        // the player.
        check->Playerthrown = byPlayer;
        return *check;
    }
    /// A bot that stands where it is placed, far from the player.
    AIplayermovementcontroller& standingBot(float distance = 300.0f) {
        AIplayermovementcontroller& bot = spawnBot(awayFromPlayer(distance));
        bot._AIplayerIdlestate = AIplayerIdlestate::Idle;
        return bot;
    }
    AIplayerhitbox& head(AIplayermovementcontroller& bot) {
        // The box is found by the name of its object among the bot's rigid bodies, so the order of
        // that list does not matter.
        for (const Ref<Rigidbody>& r : bot._AIplaeyrhealthscript->Allrigidbodies) {
            if (r->gameObject().name() == "NeckHead") return *r->gameObject().getComponent<AIplayerhitbox>();
        }
        // The failure is recorded and the first box stands in, as the function has to return a
        // reference.
        ADD_FAILURE() << "no NeckHead box";
        return *bot._AIplaeyrhealthscript->Allrigidbodies.front()->gameObject().getComponent<AIplayerhitbox>();
    }
    /// The middle of the bot's neck-and-head box.
    Vec3 headCentre(AIplayermovementcontroller& bot) {
        const GameObject& box = head(bot).gameObject();
        // The collider's centre is in the box's own space. Turning it into a world point keeps the
        // distances right however the bot stands or is turned.
        return box.transform().transformPoint(box.getComponent<Collider>()->center());
    }
    int& botHealth(AIplayermovementcontroller& bot) { return bot._AIplaeyrhealthscript->Health; }
    /// A point on open ground this far from the player, so their blasts hurt nobody.
    Vec3 quietSpot(float distance = 200.0f) { return awayFromPlayer(distance) + Vec3(0.0f, 1.0f, 0.0f); }
};

TEST_F(GrenadeTest, ItGoesOffThreeSecondsAfterLeavingThePoolLandedOrNot) {
    for (bool landed : {true, false}) {
        SCOPED_TRACE(landed ? "dropped to the ground" : "held in the air");
        // The dropped grenade starts 1.5 above the ground point and falls. The held one hangs 7
        // above it and 3 to the side, so it touches nothing while its fuse burns.
        Grenade& grenade =
            grenadeAt(quietSpot() + Vec3(landed ? 0.0f : 3.0f, landed ? 0.5f : 6.0f, 0.0f), false, landed);
        const std::size_t effects = pool().Allbulletobjects[kExplosionEntry].Objectpool.size();
        seconds(2.9f);
        EXPECT_TRUE(grenade.gameObject().activeSelf());
        EXPECT_FALSE(grenade.hasExploded);
        Rigidbody* rb = grenade.gameObject().getComponent<Rigidbody>();
        if (landed) {  // on the ground by now
            const Vec3 p = grenade.transform().position();
            RaycastHit below;
            // The ray starts 0.5 above the grenade and goes 2 down, through anything on layer 11,
            // to find the ground under it. A gap below 0.2 means that the grenade has come to rest
            // and is not still falling.
            ASSERT_TRUE(Physics::raycast(p + Vec3(0.0f, 0.5f, 0.0f), -math::kUp, below, 2.0f, ~(1 << 11)));
            EXPECT_LT(p.y - below.point.y, 0.2f);
        }
        // The position is noted before every frame, so after the loop it holds the last place
        // where the grenade was still armed. The effect must appear there.
        Vec3 there = grenade.transform().position();
        int more = 0;
        // The limit of 30 frames makes a fuse that never ends fail the checks below instead of
        // hanging the test.
        while (grenade.gameObject().activeSelf() && more < 30) {
            there = grenade.transform().position();
            frames(1);
            ++more;
        }
        // 2.9 s have gone, so 0.1 s of the 3 s is left: 6 frames at 60 a second, with one either
        // way for rounding.
        EXPECT_GE(more, 5);
        EXPECT_LE(more, 7);
        EXPECT_TRUE(grenade.hasExploded);
        ASSERT_TRUE(grenade.Expolsionobj);
        EXPECT_TRUE(grenade.Expolsionobj->activeSelf());
        EXPECT_TRUE(math::approxEqual(grenade.Expolsionobj->transform().position(), there, 0.05f));
        EXPECT_EQ(pool().Allbulletobjects[kExplosionEntry].Objectpool.size(), effects + 1);
        EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    }
}

TEST_F(GrenadeTest, AReusedGrenadeAndEffectArmAgain) {
    // With a maximum of one in both pools, the second round can only get the objects of the first.
    // Anything left over from the first use, such as a spent countdown or a set hasExploded, would
    // show.
    pool().Allbulletobjects[kGrenadeEntry].Maximumvalue = 1;
    pool().Allbulletobjects[kExplosionEntry].Maximumvalue = 1;
    // Four units to the side is well inside the 11 within which a blast hurts the player.
    const Vec3 near = player().transform().position() + Vec3(4.0f, 1.0f, 0.0f);
    GameObject* first = nullptr;
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        Grenade& grenade = grenadeAt(near, false);
        if (use == 1) first = &grenade.gameObject();
        EXPECT_EQ(&grenade.gameObject(), first);  // the same object, handed out again
        EXPECT_FLOAT_EQ(grenade.countdown, 3.0f);
        EXPECT_FALSE(grenade.hasExploded);
        EXPECT_EQ(pool().GetPoolobject(kGrenadeEntry), nullptr);  // the only one is armed
        // Long enough for the 3 s fuse and the 0.01 s before the effect checks for damage.
        seconds(3.1f);
        EXPECT_FALSE(grenade.gameObject().activeSelf());
        // Health is not restored between rounds, so it reads 80 after the first and 60 after the
        // second. A blast that hurt twice would already give 60 in the first round.
        EXPECT_FLOAT_EQ(player().Health, 100.0f - 20.0f * float(use));  // each blast hurts once
        seconds(2.0f);  // the effect has hidden itself: free for the next blast
        EXPECT_FALSE(grenade.Expolsionobj->activeSelf());
    }
}

TEST_F(GrenadeTest, ThePlayerIsHurtNearerThanElevenUnits) {
    struct Row {
        float distance;
        float health;
    } rows[] = {{0.5f, 80.0f}, {10.9f, 80.0f}, {11.0f, 100.0f}, {15.0f, 100.0f}};
    // The limit itself is outside: 10.9 costs 20 health and 11.0 costs nothing. Full health is
    // given back before each row so that one row's damage does not reach the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance);
        player().Health = 100.0f;
        Checkexplosion& blast = blastAt(player().transform().position() + Vec3(0.0f, 0.0f, row.distance), false);
        EXPECT_FLOAT_EQ(player().Health, 100.0f);  // a moment later, not as it is shown
        // One frame is about 0.017 s, just past the 0.01 s delay of the check.
        frames(1);
        EXPECT_FLOAT_EQ(player().Health, row.health);
        EXPECT_NEAR(blast.dist, row.distance, 1e-3f);
        // Hidden by hand, so that no effect of an earlier row is still showing when the next one
        // is placed.
        blast.gameObject().setActive(false);
    }
    // A dead player is not hurt again.
    player().Health = 5.0f;
    // Five health against a damage of 20, so this blast kills. What is left is then read rather
    // than assumed, and the second blast must not change it.
    blastAt(player().transform().position(), false);
    frames(2);
    EXPECT_TRUE(player().Isdead);
    const float left = player().Health;
    blastAt(player().transform().position(), true);
    frames(2);
    EXPECT_FLOAT_EQ(player().Health, left);
}

TEST_F(GrenadeTest, ABotIsHitWhenItsNeckHeadBoxIsWithinTen) {
    AIplayermovementcontroller& bot = standingBot();
    // Read from the box itself, so the expected damage follows the multiplier that the bot was set
    // up with.
    const int multiplier = head(bot).Healthmultiplier;
    struct Row {
        const char* what;
        Vec3 fromHead;  // the blast, from the head box's middle
        bool hit;
    };
    // The reach is 10 and is measured to the box, not to its middle. At 10.05 the middle is
    // outside but the near side is still inside, so it counts; at 10.6 the whole box is out.
    const Row rows[] = {
        {"head 9.5 away", {9.5f, 0.0f, 0.0f}, true},
        {"head box touching the sphere", {10.05f, 0.0f, 0.0f}, true},
        {"head 10.6 away", {10.6f, 0.0f, 0.0f}, false},
        // Legs and hips within reach count for nothing.
        {"below: the body within reach, the head not", {0.0f, -10.5f, 0.0f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Refilled for every row, so each expected value is counted from 300.
        botHealth(bot) = 300;
        blastAt(headCentre(bot) + row.fromHead, false);
        frames(2);
        EXPECT_EQ(botHealth(bot), row.hit ? 300 - Checkexplosion::kDamage * multiplier : 300);
    }
}

TEST_F(GrenadeTest, ADeadBotIsNotHitAgain) {
    AIplayermovementcontroller& bot = standingBot();
    botHealth(bot) = 20;
    blastAt(headCentre(bot), false);
    frames(2);
    ASSERT_TRUE(bot.IsDead);
    // The total is compared with its value after the death, which has already been counted. The
    // second blast is the player's, so a second death would also show in the player's own count.
    const int eliminated = UIcontrol::Noofenemieskilled;
    const int health = botHealth(bot);
    blastAt(headCentre(bot), true);
    frames(2);
    EXPECT_EQ(botHealth(bot), health);
    EXPECT_EQ(UIcontrol::Noofenemieskilled, eliminated);
    EXPECT_EQ(UIcontrol::Obj->Totalenemieskilledbyplayecount, 0);
}

TEST_F(GrenadeTest, AnEliminationByThePlayersGrenadeIsThePlayers) {
    for (bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer ? "the player's grenade" : "a bot's grenade");
        // The second bot stands 30 farther out, which keeps the body of the first beyond the reach
        // of the second blast.
        AIplayermovementcontroller& bot = standingBot(byPlayer ? 300.0f : 330.0f);
        bot.AIplayername = "Nettle";
        botHealth(bot) = 20;
        // The player's count and the message would otherwise still hold the result of the first
        // round, and the bot's grenade would seem to have earned them.
        UIcontrol::Obj->Totalenemieskilledbyplayecount = 0;
        UIcontrol::Obj->Eliminatedtext->text = "";
        const int eliminated = UIcontrol::Noofenemieskilled;
        grenadeAt(headCentre(bot) + Vec3(2.0f, 0.0f, 0.0f), byPlayer);
        seconds(3.1f);
        EXPECT_TRUE(bot.IsDead);
        // The total goes up whoever threw the grenade. The player's own count and the message
        // depend on Thrownbyplayer, which has to reach the effect's damage check for this to hold.
        EXPECT_EQ(UIcontrol::Noofenemieskilled, eliminated + 1);
        EXPECT_EQ(UIcontrol::Obj->Totalenemieskilledbyplayecount, byPlayer ? 1 : 0);
        EXPECT_EQ(UIcontrol::Obj->Eliminatedtext->text, byPlayer ? "You have eliminated Nettle" : "");
    }
}

TEST_F(GrenadeTest, ThePushLiftsBodiesAwayFromTheBlast) {
    const Vec3 at = quietSpot() + Vec3(0.0f, 8.0f, 0.0f);
    // Makes a small sphere at an offset from the blast. Gravity is off, so any velocity it has
    // afterwards comes from the push.
    auto body = [&](const char* name, const Vec3& offset, bool kinematic) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(at + offset);
        g->addComponent<SphereCollider>(0.3f);
        auto* rb = g->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setKinematic(kinematic);
        return rb;
    };
    Rigidbody* level = body("Level", Vec3(2.0f, 0.0f, 0.0f), false);
    // The push reaches 5. With a radius of 0.3 the nearest point of this sphere is 5.2 away, so it
    // must stay at rest.
    Rigidbody* far = body("Far", Vec3(0.0f, 0.0f, 5.5f), false);
    // Two units away, well within reach, but kinematic: forces do not move such a body, so its
    // position must stay as it was.
    Rigidbody* bone = body("Bone", Vec3(-2.0f, 0.0f, 0.0f), true);
    Grenade& grenade = grenadeAt(at, false);
    // Cuts the fuse from 3 s to 0.05 s. This works after the grenade has left the pool because the
    // countdown is set when it is handed out.
    grenade.countdown = 0.05f;
    seconds(0.2f);
    ASSERT_TRUE(grenade.hasExploded);
    // Force 500 for one step of 0.02 s on 1 kg, two fifths of the way out: 6 m/s.
    const Vec3 v = level->velocity();
    EXPECT_NEAR(math::length(v), 500.0f * (1.0f - 2.0f / 5.0f) * 0.02f, 0.05f);
    // The upward modifier tilts the push as if the blast lay that much lower, while the strength
    // above still goes by the true distance of 2.
    const Vec3 away = math::normalized(Vec3(2.0f, Grenade::kUpwardsModifier, 0.0f));
    EXPECT_LT(math::angle(v, away), 1.0f);
    EXPECT_GT(v.y, 0.0f);  // lifted, not only pushed aside
    EXPECT_EQ(far->velocity(), Vec3(0.0f));
    EXPECT_TRUE(math::approxEqual(bone->transform().position(), at + Vec3(-2.0f, 0.0f, 0.0f), 1e-5f));
}

TEST_F(GrenadeTest, WithoutAFreeEffectTheBlastPushesButHurtsNobody) {
    AIplayermovementcontroller& bot = standingBot();
    // Every effect is out, far below the island.
    std::vector<GameObject*> taken;
    // Takes effects until the pool gives null. Each one still checks for damage 0.01 s later, so
    // it is moved far down first, and the two frames below let those checks pass before anything
    // is measured.
    while (GameObject* e = pool().GetPoolobject(kExplosionEntry)) {
        e->transform().setPosition(Vec3(0.0f, -2000.0f, 0.0f));
        taken.push_back(e);
    }
    ASSERT_FALSE(taken.empty());
    frames(2);
    const Vec3 headAt = headCentre(bot);
    GameObject* crate = GameObject::create("Crate");
    crate->transform().setPosition(headAt + Vec3(0.0f, 0.0f, 2.0f));
    crate->addComponent<BoxCollider>(Vec3(0.4f));
    // Without this the crate would fall for up to 0.3 s and reach nearly 3 m/s, enough to pass the
    // speed check at the end with no push at all.
    crate->addComponent<Rigidbody>()->setUseGravity(false);
    // About 4.3 from the grenade, well inside the 11 that would cost health. Full health at the
    // end therefore shows that no damage check ran, not that the player was out of reach.
    player().transform().setPosition(headAt + Vec3(-3.0f, -1.5f, 0.0f));
    Grenade& grenade = grenadeAt(headAt + Vec3(1.0f, 0.0f, 0.0f), true);
    grenade.countdown = 0.05f;
    seconds(0.3f);
    ASSERT_TRUE(grenade.hasExploded);
    EXPECT_FALSE(grenade.Expolsionobj);
    EXPECT_EQ(botHealth(bot), 300);
    EXPECT_FLOAT_EQ(player().Health, 100.0f);
    // The crate is about 2.2 from the grenade, within the push's reach of 5. The push comes from
    // the grenade itself and does not need the effect.
    EXPECT_GT(math::length(crate->getComponent<Rigidbody>()->velocity()), 1.0f);
}

TEST_F(GrenadeTest, ThrowsThatFindNothingAreIgnoredWithADebugLine) {
    std::vector<std::string> lines;
    // The lines looked for are at debug level, so the threshold is lowered before anything is
    // tried.
    Log::setThreshold(LogLevel::Debug);
    const int sink = Log::addSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Debug) lines.emplace_back(line);
    });
    auto logged = [&](const std::string& part) {
        for (const std::string& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    };
    UIcontrol& hud = *UIcontrol::Obj;
    auto& grenades = pool().Allbulletobjects[kGrenadeEntry].Objectpool;

    // None left: the button does nothing.
    player().Changemodenow();
    seconds(2.1f);
    hud.Totalgrenadescollected = 0;
    hud.CheckGrenadefunc();
    seconds(1.0f);
    EXPECT_FALSE(player().Isthrowinggrenade);
    // The pool is still empty, so the button was turned away before a grenade was asked for.
    EXPECT_TRUE(grenades.empty());
    EXPECT_TRUE(logged("No grenades left"));

    // Every grenade of the pool armed: the player's throw and a bot's leave nothing in flight.
    const Vec3 aside = quietSpot() + Vec3(0.0f, 50.0f, 0.0f);
    while (GameObject* g = pool().GetPoolobject(kGrenadeEntry)) g->transform().setPosition(aside);
    hud.Totalgrenadescollected = 2;
    hud.CheckGrenadefunc();
    // Shorter than the 3 s fuses of the grenades just taken, so none of them has gone off and
    // become free again.
    seconds(1.0f);
    EXPECT_FALSE(player().Isthrowinggrenade);  // the throw ended, so the next can come
    // A throw that gets no grenade must not use one up.
    EXPECT_EQ(hud.Totalgrenadescollected, 2);
    EXPECT_TRUE(logged("No grenade free in the pool"));
    AIplayermovementcontroller& bot = standingBot();
    Transform* aim = &GameObject::create("Aim")->transform();
    aim->setPosition(bot.transform().position() + Vec3(20.0f, 0.0f, 0.0f));
    bot.AimTargetobj = aim;
    bot.Bulletspawnposition->setRotation(math::euler(-80.0f, 0.0f, 0.0f));  // at the sky: nothing in the way
    bot.Throwgrenadenow();
    // The search minds capitals: the player's line begins with "No", this one with "no". The
    // earlier line cannot stand in for the bot's.
    EXPECT_TRUE(logged("no grenade free in the pool, no throw"));

    // The sink writes to a vector local to this test, so it has to go before the test returns. The
    // checks above are all EXPECT, which do not return early, so this point is reached even when
    // one fails.
    Log::removeSink(sink);
    Log::setThreshold(LogLevel::Info);
}

TEST_F(GrenadeTest, TheTimersHideOrDestroyTheirObjects) {
    // DestroyAfter hides its object each showing, never destroys it; DestroyExplosion destroys
    // its object a lifetime after its first frame.
    GameObject* shown = GameObject::create("Flash");
    auto* hide = shown->addComponent<DestroyAfter>();
    hide->destroyAfter = 0.5f;
    // The time runs from each showing, so the object is hidden and shown again after destroyAfter
    // is set. The checks at 0.45 s and 0.55 s then lie on either side of 0.5 s.
    shown->setActive(false);
    shown->setActive(true);
    seconds(0.45f);
    EXPECT_TRUE(shown->activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(shown->activeSelf());
    shown->setActive(true);
    seconds(0.55f);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(Ref<GameObject>(shown).get(), shown);

    GameObject* once = GameObject::create("Blast");
    once->addComponent<DestroyExplosion>()->lifetime = 2;
    // The reference turns empty when its object is destroyed, so it can still be tested
    // afterwards, which a plain pointer could not. The checks at 1.95 s and 2.05 s lie on either
    // side of the lifetime of 2.
    Ref<GameObject> ref(once);
    seconds(1.95f);
    EXPECT_TRUE(ref);
    seconds(0.1f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace kestrel::testing
