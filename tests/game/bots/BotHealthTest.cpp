// Damage through hit boxes, death and its consequences: kill feed, waves, the timed win, release
// of the bots the dead one was attacking, and reuse from the pool.
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "tests/support/BotFixture.h"

#include <algorithm>

namespace kestrel::testing {
namespace {

using namespace engine;

class BotHealthTest : public BotTest {
protected:
    AIplayerhitbox& hips(AIplayermovementcontroller& bot) {
        // The first entry of Allrigidbodies is taken as the hips, so the order of that list
        // matters. This box passes damage on unscaled, which is why the tests can count in whole
        // shots.
        return *bot._AIplaeyrhealthscript->Allrigidbodies.front()->gameObject().getComponent<AIplayerhitbox>();
    }
    AIplayerhealthscript& health(AIplayermovementcontroller& bot) { return *bot._AIplaeyrhealthscript; }
    // Returns a count and not a flag, so a bot entered twice on reuse is told apart from one
    // entered once.
    int registered(const AIplayermovementcontroller& bot) {
        const auto& list = Allitemscontainer::Obj->Allenemies;
        return int(std::count_if(list.begin(), list.end(),
                                 [&](const Ref<GameObject>& r) { return r.get() == &bot.gameObject(); }));
    }
};

TEST_F(BotHealthTest, TheTwentiethBotShotKillsAndTheKillerIsAnnounced) {
    AIplayermovementcontroller& victim = spawnBot(awayFromPlayer(300.0f));
    AIplayermovementcontroller& shooter = spawnBot(awayFromPlayer(320.0f), 2);
    shooter.AIplayername = "Kite77";
    victim.AIplayername = "Fate";
    AIplayertargetscript* attacker = shooter._AIplayertargetscript.get();
    // 19 shots of 15 take 285 from the 300 health and leave 15, exactly one more shot.
    for (int shot = 1; shot <= 19; ++shot) hips(victim).Applydamage(15, false, false, attacker);
    EXPECT_EQ(health(victim).Health, 15);
    EXPECT_FALSE(victim.IsDead);
    EXPECT_EQ(victim.Targetaiplayerscript.get(), attacker);  // the first hit made it fight back
    hips(victim).Applydamage(15, false, false, attacker);
    EXPECT_TRUE(victim.IsDead);
    EXPECT_EQ(health(victim).Health, 0);
    EXPECT_EQ(UIcontrol::Obj->Eliminatedtext->text, "Kite77 has eliminated Fate");
    EXPECT_EQ(registered(victim), 0);
    // Death hands the bones over to physics: each body must stop being kinematic, or the ragdoll
    // would stay in its last pose.
    for (const Ref<Rigidbody>& r : health(victim).Allrigidbodies) EXPECT_FALSE(r->isKinematic());
    EXPECT_EQ(health(victim).Healhbarobj->transform().localScale().x, 0.0f);
}

TEST_F(BotHealthTest, ThePlayersKillCountsAndAGrenadeNotThrownByThePlayerIsSilent) {
    AIplayermovementcontroller& a = spawnBot(awayFromPlayer(300.0f));
    AIplayermovementcontroller& b = spawnBot(awayFromPlayer(310.0f));
    a.AIplayername = "Lance";
    hips(a).Applydamage(300, true, false, nullptr);
    EXPECT_EQ(UIcontrol::Obj->Totalenemieskilledbyplayecount, 1);
    EXPECT_EQ(UIcontrol::Obj->Eliminatedtext->text, "You have eliminated Lance");
    // Cleared so that the next check can tell whether the second death wrote an announcement; the
    // text from the first would otherwise still be there.
    UIcontrol::Obj->Eliminatedtext->text = "";
    hips(b).Applydamage(300, false, true, nullptr);
    EXPECT_TRUE(b.IsDead);
    EXPECT_EQ(UIcontrol::Obj->Eliminatedtext->text, "");
}

TEST_F(BotHealthTest, EverySeventhEliminationCallsTheTransportBack) {
    // A wave is due when the count after this death is a multiple of 7: 6 becomes 7, 13 becomes 14
    // and 20 becomes 21, while 5 and 12 fall one short.
    const struct {
        int before;
        bool wave;
    } cases[] = {{5, false}, {6, true}, {7, false}, {12, false}, {13, true}, {20, true}};
    AIplayermovementcontroller& bot = spawnBot(awayFromPlayer(300.0f));
    for (const auto& c : cases) {
        // Drops a call still scheduled from an earlier case, which would otherwise make a case
        // without a wave look like one.
        transport().cancelInvoke();
        UIcontrol::Noofenemieskilled = c.before;
        // Runs the death handling directly, so a single bot can serve for every case without being
        // revived. The check then looks at whether the call is scheduled, not at its effect.
        health(bot).AIplayerisdead();
        EXPECT_EQ(transport().isInvoking("CreateAIplayers"), c.wave) << "elimination " << c.before + 1;
    }
}

TEST_F(BotHealthTest, TheLastBotsDeathWinsTwoSecondsLater) {
    AIplayermovementcontroller& bot = spawnBot(awayFromPlayer(300.0f));
    // Makes this bot the last one counted, so that its death brings the total to 0.
    transport().Totalplayersalive = 1;
    hips(bot).Applydamage(300, true, false, nullptr);
    EXPECT_EQ(UIcontrol::Obj->Totalplayersalive->text, "0");
    // The checks at 1.9 and 2.1 seconds enclose the two-second delay from both sides.
    seconds(1.9f);
    EXPECT_FALSE(UIcontrol::Obj->Levelcompleteset->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(UIcontrol::Obj->Levelcompleteset->activeSelf());
    EXPECT_EQ(UIcontrol::Obj->Levelstatstext->text, "YOU WON");
}

TEST_F(BotHealthTest, ABotIsReleasedWhenItsAttackerDies) {
    AIplayermovementcontroller& a = spawnBot(awayFromPlayer(300.0f));
    AIplayermovementcontroller& b = spawnBot(awayFromPlayer(330.0f), 2);
    // a attacks b, and b fights back.
    AIplayertargetscript& ta = *a._AIplayertargetscript;
    AIplayertargetscript& tb = *b._AIplayertargetscript;
    tb._Alloccupiedplayers.emplace_back(&a);
    b.IsEngaged = true;
    b.Targetaiplayerscript = &ta;
    b.AimTargetobj = ta.Targetobj;
    // A different state beforehand, so that walking to the player must result from the release.
    b._AIplayerIdlestate = AIplayerIdlestate::Collectitem;
    hips(a).Applydamage(300, false, false, &tb);
    EXPECT_FALSE(b.IsEngaged);
    EXPECT_FALSE(b.AimTargetobj);
    EXPECT_EQ(b._AIplayerIdlestate, AIplayerIdlestate::SetPlayerAsTarget);
    // The dead bot's entry has to go as well, since its object is reused from the pool and a
    // leftover entry would then refer to a bot in a new life.
    EXPECT_TRUE(tb._Alloccupiedplayers.empty());
}

TEST_F(BotHealthTest, ADeadBotCollapsesInOnePieceOnTheGround) {
    AIplayermovementcontroller& bot = spawnBot(awayFromPlayer(300.0f));
    frames(30);
    // The root rides 0.9 above the ground, so this is the height of the feet. It is taken before
    // the hit, while the bot still stands.
    const Vec3 feet = bot.transform().position() - Vec3(0.0f, 0.9f, 0.0f);
    hips(bot).Applydamage(300, false, false, nullptr);
    seconds(3.0f);
    const auto& bones = health(bot).Allrigidbodies;
    const Vec3 pelvis = bones.front()->transform().position();
    EXPECT_LT(pelvis.y - feet.y, 0.6f) << "the body did not fall";
    EXPECT_GT(pelvis.y - feet.y, -0.5f) << "the body fell through the ground";
    // Joined bones stay within a body's length of the pelvis.
    for (const Ref<Rigidbody>& r : bones) EXPECT_LT(math::distance(r->transform().position(), pelvis), 1.3f);
}

// The body lies where the bot fell; nothing of it keeps the living off that spot.
TEST_F(BotHealthTest, ABotWalksOntoTheSpotWhereAnotherDied) {
    AIplayermovementcontroller& dead = spawnBot(awayFromPlayer(300.0f));
    // Idle keeps the bot from walking off, so the spot measured below is where it dies. The walker
    // is made idle for the same reason: its destination must be the one set here.
    dead._AIplayerIdlestate = AIplayerIdlestate::Idle;
    frames(30);
    const Vec3 spot = dead._Agent->transform().position() - Vec3(0.0f, dead._Agent->baseOffset, 0.0f);
    hips(dead).Applydamage(300, false, false, nullptr);
    frames(1);
    AIplayermovementcontroller& walker = spawnBot(spot + Vec3(8.0f, 0.0f, 0.0f));
    walker._AIplayerIdlestate = AIplayerIdlestate::Idle;
    ASSERT_TRUE(walker._Agent->setDestination(spot));
    seconds(4.0f);  // well within the ten seconds the body stays
    const Vec3 feet = walker._Agent->transform().position();
    EXPECT_LT(math::horizontalDistance(feet, spot), 0.5f);
    // The body must still be there at the end; if it had already gone to the pool, reaching the
    // spot would prove nothing.
    EXPECT_TRUE(dead.gameObject().activeSelf());
}

TEST_F(BotHealthTest, ADeadBotGoesToThePoolAndComesBackFresh) {
    AIplayermovementcontroller& bot = spawnBot(awayFromPlayer(300.0f), 3);
    bot._AIplayerattacktarget = AIPlayerAttackTarget::StareFire;
    hips(bot).Applydamage(300, false, false, nullptr);
    // Just past the ten seconds a body stays. The body is a separate object from the bot's root,
    // so both are checked for being switched off.
    seconds(10.1f);
    EXPECT_FALSE(bot.gameObject().activeSelf());
    EXPECT_FALSE(bot.myTransform->gameObject().activeSelf());

    const std::size_t pooled = transport().Allcreateplayes.size();
    // Emptied so that a name found after the return must have been given anew.
    bot.AIplayername.clear();
    GameObject* again = transport().CreateAIplayernow(
        "AIplayer/Character3", ground(awayFromPlayer(200.0f)) + Vec3(0, 0.9f, 0), math::kIdentity);
    frames(1);
    EXPECT_EQ(again, &bot.gameObject());
    // The pool keeps its size, as the same object was switched on again and no new one was added.
    EXPECT_EQ(transport().Allcreateplayes.size(), pooled);
    EXPECT_TRUE(bot.gameObject().activeSelf());
    EXPECT_FALSE(bot.IsDead);
    EXPECT_FALSE(bot.IsEngaged);
    EXPECT_FALSE(bot.AIplayername.empty());
    EXPECT_EQ(health(bot).Health, 300);
    EXPECT_EQ(bot._AIplayerattacktarget, AIPlayerAttackTarget::StareFire);  // kept from before
    // Death took the bot off the enemy list and its return must enter it exactly once.
    EXPECT_EQ(registered(bot), 1);
    for (const Ref<Rigidbody>& r : health(bot).Allrigidbodies) EXPECT_TRUE(r->isKinematic());
    EXPECT_TRUE(bot._Agent->isOnNavMesh());  // walks again
    EXPECT_FALSE(bot._Agent->isStopped());
    // A second bot of the same template while this one lives is a new object.
    transport().CreateAIplayernow("AIplayer/Character3", ground(awayFromPlayer(250.0f)) + Vec3(0, 0.9f, 0),
                                  math::kIdentity);
    // The first bot is active again and so not free for reuse, which is why this request adds one
    // object to the pool.
    EXPECT_EQ(transport().Allcreateplayes.size(), pooled + 1);
}

}  // namespace
}  // namespace kestrel::testing
