// A bot's gun: magazine and reload rhythm, a blocked line of fire, the grenade's launch.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/player/Playercontrol.h"
#include "game/world/Poolmanager.h"
#include "tests/support/BotFixture.h"

#include <cmath>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;
using Mode = AIPlayerAttackTarget;

class BotShootingTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        bot = &spawnBot(awayFromPlayer(300.0f));
        gun = bot->_AIplayerfirescript.get();
        // An enemy 30 ahead and above the hills around: firing stands in IdleFire as long as needed.
        GameObject* enemy = GameObject::create("Enemy");
        enemy->transform().setPosition(along(30.0f));
        target = &enemy->transform();
        bot->AimTargetobj = target;
        bot->IsEngaged = true;
        bot->_AIplayerattacktarget = Mode::IdleFire;
        bot->Idlefiretime = 1000.0f;
    }
    Vec3 along(float d) const { return bot->Bulletspawnposition->position() + kAim * d; }
    const Vec3 kAim = math::normalized(Vec3(0.0f, 0.3f, 1.0f));

    // Shots fired in each tenth of a second over `s` seconds.
    std::vector<int> shotsPerTenth(float s) {
        std::vector<int> out;
        int last = gun->Noofbullets;
        for (int tenth = 0; tenth < int(s * 10.0f + 0.5f); ++tenth) {
            int fired = 0;
            for (int f = 0; f < 6; ++f) {
                frames(1);
                if (gun->Noofbullets < last) ++fired;
                last = gun->Noofbullets;
            }
            out.push_back(fired);
        }
        return out;
    }
    AIplayermovementcontroller* bot = nullptr;
    AIplayerfirescript* gun = nullptr;
    Transform* target = nullptr;
};

TEST_F(BotShootingTest, FiresTwoSecondsThenReloadsForOne) {
    const std::vector<int> tenths = shotsPerTenth(3.6f);
    int first = 0, pause = 0, again = 0;
    for (int i = 0; i < 20; ++i) first += tenths[std::size_t(i)];
    for (int i = 21; i < 29; ++i) pause += tenths[std::size_t(i)];
    for (int i = 31; i < 36; ++i) again += tenths[std::size_t(i)];
    EXPECT_EQ(first, 20);
    EXPECT_EQ(pause, 0);
    EXPECT_GE(again, 4);
}

TEST_F(BotShootingTest, AWallWithin120StopsFireAndOnlyWithin50CountsAsAnObstacle) {
    const struct {
        float at;
        bool obstacle;
    } cases[] = {{20.0f, true}, {80.0f, false}};
    target->setPosition(along(110.0f));
    for (const auto& c : cases) {
        GameObject* wall = GameObject::create("Wall");
        wall->transform().setPosition(along(c.at));
        wall->addComponent<BoxCollider>(Vec3(8.0f, 8.0f, 1.0f));
        gun->Noofbullets = 20;
        frames(30);
        EXPECT_EQ(gun->Noofbullets, 20) << "wall at " << c.at;
        EXPECT_EQ(gun->CheckAnyObjectsbetweentarget(), c.obstacle) << "wall at " << c.at;
        GameObject::destroy(wall);
        frames(1);
    }
}

TEST_F(BotShootingTest, AGrenadeForTwentyUnitsOnLevelGroundLeavesAtFourteen) {
    bot->Grenadeholder = bot->Bulletspawnposition;
    target->setPosition(bot->Grenadeholder->position() + Vec3(20.0f, 0.0f, 0.0f));
    bot->transform().setRotation(math::euler(0.0f, 90.0f, 0.0f));  // the gun's probe must see open air
    bot->Bulletspawnposition->setRotation(math::euler(-20.0f, 90.0f, 0.0f));
    ASSERT_FALSE(gun->CheckAnyObjectsbetweentarget());
    std::vector<GameObject*> before;
    for (const Ref<GameObject>& g : Poolmanager::Obj->Allbulletobjects[18].Objectpool) before.push_back(g.get());
    bot->Throwgrenadenow();
    const auto& pool = Poolmanager::Obj->Allbulletobjects[18].Objectpool;
    ASSERT_GT(pool.size(), before.size());
    auto* body = pool.back()->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(math::length(body->velocity()), 14.0f, 0.1f);
    const Vec3 v = body->velocity();
    EXPECT_NEAR(math::kRad2Deg * std::atan2(v.y, v.x), 45.0f, 1.0f);
}

// The car's body is on the vehicles' layer (10), which the bots' fire mask leaves out; bots' shots
// meet the driven car through its part tagged "Player" on the default layer (0), and only that
// damages it (a spark shows where it was hit). The player's own body (8) takes the shot only on foot.
TEST_F(BotShootingTest, ShotsMeetTheDrivenCarThroughItsTargetPartAndThePlayerOnlyOnFoot) {
    struct Row {
        const char* what;
        bool inVehicle;
        bool carBody;     // a car's body on layer 10 in front of what is hit
        int hitLayer;     // the layer of the "Player"-tagged box at 20
        bool playerHurt;  // the player loses Applydamagetoplayer
        bool spark;       // a spark at the hit point (the car's damage)
    };
    const Row rows[] = {
        {"the player on foot", false, false, 8, true, false},
        {"the player's body in the car", true, false, 8, false, false},
        {"the driven car's target part behind its body", true, true, 0, false, true},
        {"the parked car's target part", false, true, 0, false, false},
    };
    Playercontrol* player = Playercontrol::Obj;
    ASSERT_NE(player, nullptr);
    bot->Bulletspawnposition->setRotation(math::lookRotation(kAim, math::kUp));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        player->Isplayerinvehicle = row.inVehicle;
        player->Health = 100.0f;
        GameObject* body = nullptr;
        if (row.carBody) {
            body = GameObject::create("Carbody");
            body->transform().setPosition(along(15.0f));
            body->addComponent<BoxCollider>(Vec3(4.0f, 4.0f, 1.0f));
            body->setLayer(10);
        }
        GameObject* struck = GameObject::create("Struck");
        struck->transform().setPosition(along(20.0f));
        struck->addComponent<BoxCollider>(Vec3(2.0f, 2.0f, 1.0f));
        struck->setLayer(row.hitLayer);
        struck->setTag("Player");
        gun->hiteffect.reset();
        gun->Shootbulletsnow();
        ASSERT_TRUE(gun->hit.gameObject() == struck) << "met " << gun->hit.gameObject()->name();
        EXPECT_EQ(player->Health, row.playerHurt ? 100.0f - float(gun->Applydamagetoplayer) : 100.0f);
        EXPECT_EQ(bool(gun->hiteffect), row.spark);
        if (row.spark && gun->hiteffect) {
            EXPECT_LT(math::distance(gun->hiteffect->transform().position(), gun->hit.point), 0.01f);
        }
        GameObject::destroy(struck);
        if (body) GameObject::destroy(body);
        frames(1);
    }
    player->Isplayerinvehicle = false;
}

}  // namespace
}  // namespace kestrel::testing
