// The ground bot's brain: attack-mode transitions at their draw thresholds and distances,
// disengaging from a far enemy, and swimming.
#include "content/world/Island.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "tests/support/BotFixture.h"

namespace kestrel::testing {
namespace {

using namespace engine;
using Mode = AIPlayerAttackTarget;

// Starts each test with a bot that is already engaged with an aim point ahead of it. Tests then
// set the mode and timers by hand and call attackStep directly, so that one decision can be
// examined without running frames.
class BotBehaviourTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        bot = &spawnBot(awayFromPlayer(300.0f));
        target = &GameObject::create("Enemyaim")->transform();
        // 40 lies outside the close ranges that end a firing mode and well within the 200 at which
        // an enemy is dropped, so distance causes no change unless a test moves the target.
        aimAt(40.0f);
        bot->IsEngaged = true;
    }
    // The enemy's aim point `distance` ahead of the bot, at its height.
    void aimAt(float distance) {
        // Measured from where the bot stands now, so a call after the bot has moved still gives
        // the exact distance.
        target->setPosition(bot->transform().position() + Vec3(0.0f, 0.0f, distance));
        bot->AimTargetobj = target;
    }
    AIplayermovementcontroller* bot = nullptr;
    Transform* target = nullptr;
};

// Leaving IdleFire draws the next limit (2 or 3), then r.
TEST_F(BotBehaviourTest, LeavingIdleFireFollowsTheDraw) {
    // Values on both sides of the threshold: 49 throws a grenade, 50 itself goes for cover and 51
    // stares.
    const struct {
        int r;
        Mode next;
    } cases[] = {{49, Mode::Throwgrenade}, {50, Mode::Searchforcover}, {51, Mode::StareFire}};
    for (const auto& c : cases) {
        bot->_AIplayerattacktarget = Mode::IdleFire;
        bot->Idlefiretimervalue = bot->Idlefiretime;  // the limit is reached this frame
        seedSoThat([&] {
            // The result is not needed, but the draw is. The bot draws its next limit before r, so
            // the seed search has to make the same draws with the same ranges in the same order.
            Random::range(2, 4);
            return Random::range(0, 101) == c.r;
        });
        bot->attackStep();
        EXPECT_EQ(bot->_AIplayerattacktarget, c.next) << "r = " << c.r;
        EXPECT_EQ(bot->Idlefiretimervalue, 0.0f);
        EXPECT_TRUE(bot->Idlefiretime == 2.0f || bot->Idlefiretime == 3.0f);
    }
}

TEST_F(BotBehaviourTest, LeavingThrowgrenadeFollowsTheDraw) {
    const struct {
        int r;
        Mode next;
    } cases[] = {{30, Mode::IdleFire}, {31, Mode::StareFire}};
    for (const auto& c : cases) {
        bot->_AIplayerattacktarget = Mode::Throwgrenade;
        bot->Isgreandethrown = true;
        bot->Throwgrenadetimervalue = bot->Throwgrenadetime;
        // Here r is the first draw on leaving, with no limit drawn ahead of it. An extra draw in
        // that path would shift the sequence and break the cases.
        seedSoThat([&] { return Random::range(0, 101) == c.r; });
        bot->attackStep();
        EXPECT_EQ(bot->_AIplayerattacktarget, c.next) << "r = " << c.r;
        EXPECT_FALSE(bot->Isgreandethrown);
        EXPECT_EQ(bot->Throwgrenadetimervalue, 0.0f);
    }
}

TEST_F(BotBehaviourTest, CloseEnemiesEndTheFiringModesAtOnce) {
    // The close range is about 5 for StareFire and about 10 for IdleFire and Hide: IdleFire is
    // left at 9.9 and kept at 11.
    const struct {
        Mode mode;
        float distance;
        bool leaves;
    } cases[] = {
        {Mode::StareFire, 4.9f, true},  {Mode::StareFire, 6.0f, false}, {Mode::IdleFire, 9.9f, true},
        {Mode::IdleFire, 11.0f, false}, {Mode::Hide, 9.9f, true},
    };
    for (const auto& c : cases) {
        bot->_AIplayerattacktarget = c.mode;
        // Timers at 0 with limits of 100 rule out a timeout, so a change of mode can come from the
        // distance alone. The next mode is drawn at random, so the check asks just whether the
        // mode was left.
        bot->Idlefiretimervalue = bot->Hidetimervalue = 0.0f;
        bot->Idlefiretime = bot->Hidetime = 100.0f;
        aimAt(c.distance);
        bot->attackStep();
        EXPECT_EQ(bot->_AIplayerattacktarget != c.mode, c.leaves) << "mode " << int(c.mode) << " at " << c.distance;
    }
}

TEST_F(BotBehaviourTest, StareFireGoesBackToCoverAndSharesTheTimerWithIdleFire) {
    bot->_AIplayerattacktarget = Mode::StareFire;
    bot->Idlefiretime = 0.5f;
    // One frame of 1/60 s takes 0.49 to about 0.507, past the limit of 0.5. The new limit is then
    // 1 or 2, not the 2 or 3 drawn on leaving IdleFire.
    bot->Idlefiretimervalue = 0.49f;
    bot->attackStep();
    EXPECT_EQ(bot->_AIplayerattacktarget, Mode::Searchforcover);
    EXPECT_EQ(bot->Idlefiretimervalue, 0.0f);
    EXPECT_TRUE(bot->Idlefiretime == 1.0f || bot->Idlefiretime == 2.0f);
}

TEST_F(BotBehaviourTest, AnEnemyBeyond200IsDroppedAndTheBotWalksToThePlayer) {
    bot->_AIplayerattacktarget = Mode::IdleFire;
    bot->Idlefiretime = 100.0f;
    // Set to another state first, so that SetPlayerAsTarget must result from dropping the enemy.
    bot->_AIplayerIdlestate = AIplayerIdlestate::Collectitem;
    aimAt(201.0f);
    frames(1);
    EXPECT_FALSE(bot->IsEngaged);
    EXPECT_FALSE(bot->AimTargetobj);
    EXPECT_EQ(bot->_AIplayerIdlestate, AIplayerIdlestate::SetPlayerAsTarget);
}

TEST_F(BotBehaviourTest, FirstIdleStateFollowsTheDraw) {
    // 0 and 50 collect items while 1 and 49 go for the player, so the range for the player
    // excludes both 0 and 50.
    const struct {
        int r;
        AIplayerIdlestate state;
    } cases[] = {{0, AIplayerIdlestate::Collectitem},
                 {1, AIplayerIdlestate::SetPlayerAsTarget},
                 {49, AIplayerIdlestate::SetPlayerAsTarget},
                 {50, AIplayerIdlestate::Collectitem}};
    for (const auto& c : cases) {
        // Seeded before the spawn, because the state is drawn while the bot comes to life.
        seedSoThat([&] { return Random::range(0, 101) == c.r; });
        AIplayermovementcontroller& fresh = spawnBot(awayFromPlayer(250.0f), 2);
        EXPECT_EQ(fresh._AIplayerIdlestate, c.state) << "r = " << c.r;
        EXPECT_EQ(fresh.Playerspeed, 6.0f);
        EXPECT_EQ(fresh.Crouchspeed, 3.0f);
    }
}

TEST_F(BotBehaviourTest, TheBodyFollowsTheAgentAtItsPoseRate) {
    // 6 standing and 3 crouched, times 1/60 s: a tenth and a twentieth of the gap per frame.
    for (const auto& [speed, share] : {std::pair{6.0f, 0.1f}, std::pair{3.0f, 0.05f}}) {
        bot->Playerspeed = speed;
        Transform& body = *bot->myTransform;
        body.setPosition(bot->transform().position() + Vec3(1.0f, 0.0f, 0.0f));
        const float before = math::distance(body.position(), bot->transform().position());
        // One call closes a share of the gap equal to speed / 60: at speed 6 a gap of 1 shrinks to
        // about 0.9, at speed 3 to about 0.95.
        bot->Movement();
        const float after = math::distance(body.position(), bot->transform().position());
        EXPECT_NEAR(after, before * (1.0f - share), 0.02f * before) << "speed " << speed;
    }
}

TEST_F(BotBehaviourTest, ABotInTheSeaSwimsHoldsItsFireAndStandsUpBackOnLand) {
    // The walkable top of the water off the south shore: the root rides a base offset above it.
    const Vec3 sea = ground(Vec3(0.0f, 0.0f, -5.0f));
    ASSERT_LT(sea.y, content::island::kSeaLevel);
    AIplayermovementcontroller& swimmer = spawnBot(sea);
    Transform* enemy = &GameObject::create("Swimmeraim")->transform();
    enemy->setPosition(swimmer.transform().position() + Vec3(30.0f, 0.0f, 0.0f));  // along the coast
    swimmer.AimTargetobj = enemy;
    swimmer.IsEngaged = true;
    swimmer._AIplayerattacktarget = Mode::IdleFire;  // stands and fires, on land
    // With the enemy 30 away and this limit out of reach, neither distance nor time ends IdleFire,
    // so the silent gun must be due to the water.
    swimmer.Idlefiretime = 100.0f;
    AIplayerfirescript& gun = *swimmer._AIplayerfirescript;
    Animator& body = *swimmer._AIplayeranim;
    const int rounds = gun.Noofbullets;
    frames(30);
    EXPECT_TRUE(swimmer.Inwater);
    EXPECT_TRUE(body.getBool("InWater"));
    EXPECT_EQ(body.layerWeight(1), 0.0f);
    EXPECT_FALSE(gun.IsFirenow);
    EXPECT_EQ(gun.Noofbullets, rounds);

    // Crouched when it comes ashore: it stands, at the standing rate.
    swimmer.SetCrouchmode();
    // Confirms the slow rate first; otherwise the standing speed found ashore would not prove that
    // the bot stood up.
    ASSERT_EQ(swimmer.Playerspeed, swimmer.Crouchspeed);
    ASSERT_TRUE(swimmer._Agent->warp(awayFromPlayer(250.0f)));
    frames(1);
    EXPECT_FALSE(swimmer.Inwater);
    EXPECT_FALSE(body.getBool("InWater"));
    EXPECT_EQ(body.layerWeight(1), 1.0f);
    EXPECT_EQ(swimmer.Playerspeed, swimmer.Normalspeed);
    EXPECT_EQ(swimmer.Playerspeed, 6.0f);
}

}  // namespace
}  // namespace kestrel::testing
