// The minimap markers on the island: a bot's icon under it near the player and pinned to the
// 25-unit circle far away (the player's height counting in the distance), its name label over
// the head facing the player's camera, both gone with the bot; the car's icon while driving.
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextMesh.h"
#include "game/Layers.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/world/CheckMapobject.h"
#include "tests/support/BotFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class CheckMapobjectTest : public testing::BotTest {
protected:
    Vec3 player() { return Playercontrol::Obj->transform().position(); }
    static CheckMapobject& marker(AIplayermovementcontroller& bot) {
        return *bot.gameObject().getComponent<CheckMapobject>();
    }
    static Vec3 icon(AIplayermovementcontroller& bot) { return marker(bot).Iconobj->transform().position(); }
    static Vec3 flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }
};

TEST_F(CheckMapobjectTest, TheIconIsUnderANearBotAndPinnedAt25ForAFarOne) {
    struct Row {
        const char* what;
        float away;   // along +X from the player, on the ground
        float raise;  // the player stands this high over the ground
        bool pinned;
    };
    const Row rows[] = {
        {"10 away", 10.0f, 0.0f, false},
        {"100 away", 100.0f, 0.0f, true},
        {"10 away, the player 30 up", 10.0f, 30.0f, true},
    };
    const Vec3 feet = player();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.raise > 0.0f) {
            GameObject* stand = GameObject::create("Stand");
            stand->transform().setPosition(feet + Vec3(0.0f, row.raise - 0.5f, 0.0f));
            stand->addComponent<BoxCollider>(Vec3(4.0f, 1.0f, 4.0f));
            Playercontrol::Obj->transform().setPosition(feet + Vec3(0.0f, row.raise + 0.1f, 0.0f));
        }
        AIplayermovementcontroller& bot = spawnBot(feet + Vec3(row.away, 0.0f, 0.0f));
        bot._Agent->setStopped(true);
        frames(5);
        const Vec3 at = icon(bot);
        const Vec3 botGround = flat(bot.transform().position());
        if (!row.pinned) {
            EXPECT_NEAR(math::distance(at, botGround), 0.0f, 1e-3f);
            EXPECT_EQ(at.y, 0.0f);
        } else {
            // 25 from the player, towards the bot's ground point.
            EXPECT_NEAR(math::distance(at, player()), 25.0f, 1e-3f);
            const Vec3 towards = math::normalized(botGround - player());
            EXPECT_NEAR(math::distance(at, player() + 25.0f * towards), 0.0f, 1e-3f);
            EXPECT_LT(math::horizontalDistance(at, player()), math::horizontalDistance(botGround, player()) + 1e-3f);
        }
        // Flat, its picture up to the map camera.
        EXPECT_NEAR(math::distance(marker(bot).Iconobj->transform().forward(), Vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-4f);
        EXPECT_EQ(marker(bot).Iconobj->layer(), layers::kMinimapIcon);
        bot.gameObject().setActive(false);
    }
}

TEST_F(CheckMapobjectTest, TheNameShowsOverTheBotFacingTheCameraAndGoesWithItsIcon) {
    AIplayermovementcontroller& bot = spawnBot(player() + Vec3(12.0f, 0.0f, 0.0f));
    bot._Agent->setStopped(true);
    CheckMapobject& m = marker(bot);
    GameObject& label = *m.Nametext;
    seconds(0.8f);
    EXPECT_FALSE(label.activeSelf());
    seconds(0.3f);
    ASSERT_TRUE(label.activeSelf());
    EXPECT_EQ(label.getComponent<TextMesh>()->text, bot.AIplayername);
    EXPECT_FALSE(bot.AIplayername.empty());
    EXPECT_GT(label.transform().position().y, bot.transform().position().y + 1.0f);
    // Seen along its forward from the player's camera, so its +X runs to the viewer's right.
    const Vec3 eye = Camera::main()->transform().position();
    EXPECT_GT(math::dot(label.transform().forward(), math::normalized(label.transform().position() - eye)), 0.999f);

    bot._AIplaeyrhealthscript->CheckHealth(10000, true, false, nullptr);
    frames(2);
    EXPECT_TRUE(m.DontChecknow);
    EXPECT_FALSE(m.Iconobj->activeSelf());
    EXPECT_FALSE(label.activeSelf());
    const Vec3 left = m.Iconobj->transform().position();
    Playercontrol::Obj->transform().setPosition(player() + Vec3(0.0f, 0.0f, 30.0f));
    frames(3);
    EXPECT_EQ(m.Iconobj->transform().position(), left);
}

}  // namespace
}  // namespace kestrel
