// Pickups: what the player's touch gives, that only the player takes them and only once, their
// registration with the match controller and the bots' item list, and bots walking to them.
#include "content/world/Pickups.h"
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AIplayerCoverscript.h"
#include "game/bots/AIplayercollectscript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/Allitemscontainer.h"
#include "game/match/UIcontrol.h"
#include "game/world/Checkelement.h"
#include "tests/support/BotFixture.h"
#include "tests/support/PlayerFixture.h"

#include <algorithm>

namespace kestrel::testing {
namespace {

using namespace engine;
using Kind = Checkelement::Elementtype;

// A pickup of the battle's own templates (a reward bundle looks like cash), at a point.
Checkelement& pickupAt(Kind kind, const Vec3& ground) {
    const Kind look = kind == Kind::RewardCash ? Kind::Pickupcash : kind;
    GameObject* g = Resources::instantiate(content::pickups::templateOf(look), ground, math::kIdentity);
    auto* element = g->getComponent<Checkelement>();
    // The kind is replaced before any frame runs, so a reward bundle made from the cash template
    // acts as a reward from its first frame on.
    element->Currentelementtype = kind;
    return *element;
}

// Matches by address, so another pickup made from the same template does not count.
bool listed(const std::vector<Ref<GameObject>>& list, const GameObject& g) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == &g; });
}

class CheckelementTest : public PlayerTest {
protected:
    UIcontrol& hud() { return *UIcontrol::Obj; }
    // The two update calls bring the count texts into line with the zeroed totals, since the tests
    // compare the texts as well as the numbers.
    void resetCounts() {
        hud().Totalcashcollected = 0;
        hud().Totalgrenadescollected = 0;
        hud().Totalhealthkitscollected = 0;
        hud().UpdateGrandesnow();
        hud().UpdatePlayerHealthkitnow();
    }
};

TEST_F(CheckelementTest, ThePlayersTouchGivesWhatTheElementHoldsOnce) {
    struct Row {
        Kind kind;
        int cash, grenades, kits;
        const char* grenadeText;
        const char* kitText;
    };
    // Each row gives the totals after one touch, counted from zero: 50 for cash, 3 for grenades, 1
    // for a health kit. The reward bundle adds to none of them but must disappear all the same.
    const Row rows[] = {
        {Kind::RewardCash, 0, 0, 0, "0", "0"},
        {Kind::Pickupcash, 50, 0, 0, "0", "0"},
        {Kind::Grenade, 0, 3, 0, "3", "0"},
        {Kind::Health, 0, 0, 1, "0", "1"},
    };
    float x = 6.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.kind));
        resetCounts();
        ASSERT_EQ(hud().Avalialbegrenadestext->text, "0");
        // x grows before it is used, so the pickups lie 12, 18, 24 and 30 units from the start,
        // each in a place of its own.
        const Vec3 spot = start + Vec3(x += 6.0f, 0.0f, 0.0f);
        Checkelement& element = pickupAt(row.kind, spot);
        // These frames let the element start while the player is elsewhere, so its disappearance
        // further down can only come from the touch.
        frames(2);
        EXPECT_TRUE(element.gameObject().activeSelf());  // nothing has touched it yet
        teleport(spot);
        frames(2);
        EXPECT_FALSE(element.gameObject().activeSelf());
        EXPECT_EQ(hud().Totalcashcollected, row.cash);
        EXPECT_EQ(hud().Totalgrenadescollected, row.grenades);
        EXPECT_EQ(hud().Totalhealthkitscollected, row.kits);
        EXPECT_EQ(hud().Avalialbegrenadestext->text, row.grenadeText);
        EXPECT_EQ(hud().Totalhealthkitscollectedtext->text, row.kitText);
        // Walking off and back on gives nothing more.
        teleport(spot + Vec3(0.0f, 0.0f, 5.0f));
        teleport(spot);
        frames(2);
        // A second gift would show here as 100 cash, 6 grenades or 2 kits.
        EXPECT_EQ(hud().Totalcashcollected, row.cash);
        EXPECT_EQ(hud().Totalgrenadescollected, row.grenades);
        EXPECT_EQ(hud().Totalhealthkitscollected, row.kits);
    }
}

TEST_F(CheckelementTest, TwoPlayerCollidersMeetingItInOneStepTakeItOnce) {
    // The gliding player carries a capsule and a controller; both can reach a pickup together.
    resetCounts();
    const Vec3 spot = start + Vec3(0.0f, 0.0f, 20.0f);
    Checkelement& element = pickupAt(Kind::Pickupcash, spot);
    GameObject* carrier = GameObject::create("Playerparts");
    carrier->setTag("Player");
    carrier->transform().setPosition(spot + Vec3(0.0f, 0.9f, -8.0f));
    // A kinematic body does not fall or get pushed, so the carrier is exactly where the test puts
    // it.
    carrier->addComponent<Rigidbody>()->setKinematic(true);
    // The two colliders sit 0.4 apart under one body, so a single move of the carrier brings both
    // onto the pickup in the same step.
    for (float side : {-0.2f, 0.2f}) {
        GameObject* part = GameObject::create("Part", &carrier->transform());
        part->setTag("Player");
        part->transform().setLocalPosition(Vec3(side, 0.0f, 0.0f));
        part->addComponent<BoxCollider>(Vec3(0.3f));
    }
    // The carrier waits 8 units away while the pickup starts, so the contact begins with the move
    // below.
    frames(2);
    carrier->transform().setPosition(spot + Vec3(0.0f, 0.9f, 0.0f));
    frames(2);
    EXPECT_FALSE(element.gameObject().activeSelf());
    // Taking it once per collider would give twice this amount.
    EXPECT_EQ(hud().Totalcashcollected, Checkelement::kCashPerBundle);
}

TEST_F(CheckelementTest, OnlyThePlayerTakesIt) {
    resetCounts();
    const Vec3 spot = start + Vec3(0.0f, 0.0f, -20.0f);
    Checkelement& element = pickupAt(Kind::Grenade, spot);
    GameObject* crate = GameObject::create("Crate");  // untagged, moved through it
    crate->transform().setPosition(spot + Vec3(0.0f, 0.9f, -5.0f));
    crate->addComponent<BoxCollider>(Vec3(0.8f));
    crate->addComponent<Rigidbody>()->setKinematic(true);
    // Eleven positions one unit apart lead the crate from 5 before the pickup to 5 past it, and at
    // i = 5 it is right over it. One long jump could pass the pickup without ever overlapping it.
    for (int i = 0; i <= 10; ++i) {
        crate->transform().setPosition(spot + Vec3(0.0f, 0.9f, -5.0f + float(i)));
        frames(2);
    }
    EXPECT_TRUE(element.gameObject().activeSelf());
    EXPECT_EQ(hud().Totalgrenadescollected, 0);
}

TEST_F(CheckelementTest, ItRegistersAtItsStartWithOrWithoutAnAnimator) {
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "with an animator" : "without one");
        const Vec3 spot = start + Vec3(animated ? -10.0f : -14.0f, 0.0f, 10.0f);
        Checkelement& element = pickupAt(Kind::Health, spot);
        // The animator goes on before the first frame, so the element finds it at its start and
        // can switch it off.
        Animator* anim = animated ? element.gameObject().addComponent<Animator>() : nullptr;
        frames(1);
        EXPECT_TRUE(element.gameObject().activeSelf());
        if (anim) {
            EXPECT_FALSE(anim->enabled());  // it stands still
        }
        EXPECT_EQ(element.UIcontrolref.get(), UIcontrol::Obj);
        const auto& elements = hud().Allelements;
        // Counting, and not just searching, also catches an element that registers twice.
        EXPECT_EQ(std::count(elements.begin(), elements.end(), Ref<Checkelement>(&element)), 1);
        EXPECT_TRUE(listed(Allitemscontainer::Obj->Allitems, element.gameObject()));
        // Taken, it stays where the bots look for items.
        teleport(spot);
        frames(2);
        EXPECT_FALSE(element.gameObject().activeSelf());
        EXPECT_TRUE(listed(Allitemscontainer::Obj->Allitems, element.gameObject()));
    }
}

TEST_F(CheckelementTest, WithoutTheMatchControllerATouchOnlyRemovesIt) {
    const Vec3 spot = start + Vec3(-20.0f, 0.0f, -10.0f);
    Checkelement& element = pickupAt(Kind::Pickupcash, spot);
    // This frame has to come before the reference is cleared. The element fills it in at its
    // start, so clearing it earlier would be undone.
    frames(1);
    element.UIcontrolref.reset();
    resetCounts();
    teleport(spot);
    frames(2);
    EXPECT_FALSE(element.gameObject().activeSelf());
    // With the reference in place the same touch would have added 50.
    EXPECT_EQ(hud().Totalcashcollected, 0);
}

class CheckelementBotTest : public BotTest {};

TEST_F(CheckelementBotTest, ABotWalksToAnItemAndLeavesItLying) {
    // The bot is kept far from the player, so the player cannot take the item during the walk.
    AIplayermovementcontroller& bot = spawnBot(awayFromPlayer(300.0f));
    bot._AIplayerIdlestate = AIplayerIdlestate::Collectitem;
    AIplayercollectscript& collect = *bot._AIplayercollectorscriptref;
    // Drops any target the bot already holds, so it has to choose again with the new pickup only 6
    // units away.
    collect.haveCurrentWanderPoint = false;
    const Vec3 spot = ground(bot.transform().position() + Vec3(6.0f, 0.0f, 0.0f));
    Checkelement& element = pickupAt(Kind::Pickupcash, spot);
    frames(1);  // registered
    // Zeroed so that the last check measures only what happens during the walk.
    UIcontrol::Obj->Totalcashcollected = 0;
    // The nearest item is this one: the bot heads there, walks through it and on to another.
    float closest = 1e9f;
    bool headedThere = false;
    // Runs for at most 600 frames, which is ten seconds at 60 per second. It ends early once the
    // bot has aimed at this item and then turned to something else. If the bot never aims at it,
    // the loop runs out and headedThere stays false.
    for (int f = 0; f < 60 * 10; ++f) {
        frames(1);
        closest = std::min(closest, math::horizontalDistance(bot.transform().position(), spot));
        if (collect.Item.get() == &element.gameObject()) {
            headedThere = true;
        } else if (headedThere) {
            break;
        }
    }
    EXPECT_TRUE(headedThere);
    // Aiming at the item is not enough: the bot must also have come within one unit of it,
    // measured over the ground.
    EXPECT_LT(closest, 1.0f);
    EXPECT_NE(collect.Item.get(), &element.gameObject());  // on its way to the next item
    // The bot has passed through the pickup, yet it is still lying there and the player's cash has
    // not changed.
    EXPECT_TRUE(element.gameObject().activeSelf());
    EXPECT_EQ(UIcontrol::Obj->Totalcashcollected, 0);
}

}  // namespace
}  // namespace kestrel::testing
