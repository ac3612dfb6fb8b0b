// What a bot sees: the sight check's skip rules, the nearest-enemy choice, hits that engage.
#include "engine/physics/BoxCollider.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "tests/support/BotFixture.h"

namespace kestrel::testing {
namespace {

using namespace engine;

class BotPerceptionTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        bot = &spawnBot(awayFromPlayer(300.0f));
        // A level eye looking along +Z, so "straight ahead" is exact, high above the hills.
        eye = &GameObject::create("Testeye")->transform();
        eye->setPositionAndRotation(bot->transform().position() + Vec3(0.0f, 60.0f, 0.0f), math::kIdentity);
        tracker().eyeTransform = eye;
        // Only this bot and the test's combatants are registered.
        Allitemscontainer::Obj->Allenemies.clear();
        Allitemscontainer::Obj->Allenemies.emplace_back(&bot->gameObject());
    }
    AIplayertargetscript& tracker() { return *bot->_AIplayertargetscript; }

    // A player-like combatant: a tracker object inside a box tagged "Player", at eye + offset.
    AIplayertargetscript& combatant(const Vec3& offset) {
        GameObject* g = GameObject::create("Combatant");
        g->transform().setPosition(eye->position() + offset);
        g->setTag("Player");
        g->addComponent<BoxCollider>(Vec3(0.6f, 1.8f, 0.6f));
        auto* t = g->addComponent<AIplayertargetscript>();
        t->Isplayer = true;
        t->Targetobj = &g->transform();
        Allitemscontainer::Obj->Allenemies.emplace_back(g);
        return *t;
    }
    AIplayermovementcontroller* bot = nullptr;
    Transform* eye = nullptr;
};

TEST_F(BotPerceptionTest, SightSkipsStraightAheadAndFrom150On) {
    const struct {
        Vec3 offset;
        bool seen;
    } cases[] = {
        {{0.0f, 0.0f, 20.0f}, false},   // exactly along the eye's forward
        {{0.5f, 0.0f, 20.0f}, true},    // slightly off axis
        {{0.0f, 0.0f, -20.0f}, true},   // behind: there is no field of view
        {{0.5f, 0.0f, 150.0f}, false},  // 150 or more does not count
        {{0.5f, 0.0f, 149.0f}, true},
    };
    for (const auto& c : cases) {
        AIplayertargetscript& other = combatant(c.offset);
        bot->IsEngaged = false;
        tracker().CheckForLOSAwareness();
        EXPECT_EQ(bot->IsEngaged, c.seen) << c.offset.x << ", " << c.offset.z;
        Allitemscontainer::removeFrom(Allitemscontainer::Obj->Allenemies, other.gameObject());
        GameObject::destroy(&other.gameObject());
        frames(1);
    }
}

TEST_F(BotPerceptionTest, ASightingEngagesTheNearestCombatantEvenOneBehindAWall) {
    AIplayertargetscript& seen = combatant(Vec3(0.5f, 0.0f, 60.0f));
    AIplayertargetscript& hidden = combatant(Vec3(-30.0f, 0.0f, 0.5f));
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition(eye->position() + Vec3(-15.0f, 0.0f, 0.0f));
    wall->addComponent<BoxCollider>(Vec3(1.0f, 6.0f, 6.0f));
    frames(1);
    tracker().CheckForLOSAwareness();
    EXPECT_TRUE(bot->IsEngaged);
    EXPECT_EQ(bot->Targetaiplayerscript.get(), &hidden);
    EXPECT_EQ(bot->AimTargetobj.get(), hidden.Targetobj.get());
    EXPECT_EQ(hidden._Alloccupiedplayers.size(), 1u);
    EXPECT_TRUE(seen._Alloccupiedplayers.empty());
    // A second sighting re-targets without listing the bot twice.
    tracker().CheckForLOSAwareness();
    EXPECT_EQ(hidden._Alloccupiedplayers.size(), 1u);
}

TEST_F(BotPerceptionTest, AHitEngagesTheAttackerOnlyWhenTheBotIsFree) {
    AIplayertargetscript& first = combatant(Vec3(0.5f, 0.0f, 60.0f));
    AIplayertargetscript& second = combatant(Vec3(0.5f, 0.0f, 30.0f));
    tracker().Settarget(nullptr);  // a grenade: nobody to fight
    EXPECT_FALSE(bot->IsEngaged);
    tracker().Settarget(&first);
    EXPECT_EQ(bot->Targetaiplayerscript.get(), &first);
    tracker().Settarget(&second);
    EXPECT_EQ(bot->Targetaiplayerscript.get(), &first);
}

}  // namespace
}  // namespace kestrel::testing
