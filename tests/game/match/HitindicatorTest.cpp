// The mark for a bot's shot that hit the player: it sits round the crosshair towards the shooter
// and keeps pointing there as the player turns.
#include "game/match/Hitindicator.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Camfollow.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "tests/support/BotFixture.h"

#include <cmath>

namespace kestrel::testing {
namespace {

using namespace engine;

class HitindicatorTest : public BotTest {
protected:
    /// The view's heading, flat.
    Vec3 ahead() const {
        Vec3 f = Camera::main()->transform().forward();
        f.y = 0.0f;
        return math::normalized(f);
    }
    /// A bot `distance` off the player at `degrees` clockwise from the view's heading, its gun on
    /// the player's chest, fires one shot that hits.
    AIplayermovementcontroller& shootFrom(float degrees, float distance) {
        const Vec3 f = ahead(), right(f.z, 0.0f, -f.x);
        const float a = math::kDeg2Rad * degrees;
        AIplayermovementcontroller& bot = spawnBot(playerFeet + (f * std::cos(a) + right * std::sin(a)) * distance);
        Transform& spawn = *bot.Bulletspawnposition;
        const Vec3 chest = Playercontrol::Obj->transform().position() + Vec3(0.0f, 1.2f, 0.0f);
        spawn.setRotation(math::lookRotation(chest - spawn.position()));
        bot._AIplayerfirescript->Shootbulletsnow();
        return bot;
    }
};

TEST_F(HitindicatorTest, ABotsHitShowsTheMarkRoundTheCrosshairTowardsTheShooter) {
    GameObject& icon = *UIcontrol::Obj->Bulleticon;
    ASSERT_NE(icon.getComponent<Hitindicator>(), nullptr);
    auto& indicator = *icon.getComponent<Hitindicator>();
    struct Row {
        const char* shooter;
        float degrees;  // clockwise from the view's heading
        Vec2 side;      // which way from the crosshair the mark sits
    };
    const Row rows[] = {
        {"ahead", 0.0f, {0, 1}},
        {"right", 90.0f, {1, 0}},
        {"behind", 180.0f, {0, -1}},
        {"left", -90.0f, {-1, 0}},
        {"ahead on the left", -45.0f, {-0.7071f, 0.7071f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shooter);
        AIplayermovementcontroller& bot = shootFrom(row.degrees, 12.0f);
        ASSERT_TRUE(icon.activeSelf()) << "the shot hit the player";
        EXPECT_NEAR(math::deltaAngle(indicator.Shooterangle(), row.degrees), 0.0f, 6.0f);
        frames(1);
        const Vec2 at = icon.getComponent<RectTransform>()->anchoredPosition;
        EXPECT_NEAR(std::hypot(at.x, at.y), indicator.Radius, 0.5f);
        EXPECT_GT((at.x * row.side.x + at.y * row.side.y) / indicator.Radius, 0.99f) << at.x << ", " << at.y;
        GameObject::destroy(&bot.gameObject());
        seconds(1.0f);  // the mark goes out by itself
        EXPECT_FALSE(icon.activeSelf());
    }
}

TEST_F(HitindicatorTest, TheMarkKeepsPointingAtTheShooterAsThePlayerTurns) {
    GameObject& icon = *UIcontrol::Obj->Bulleticon;
    ASSERT_NE(icon.getComponent<Hitindicator>(), nullptr);
    auto& indicator = *icon.getComponent<Hitindicator>();
    shootFrom(0.0f, 12.0f);
    Camfollow& rig = *Camfollow::Obj;
    rig.roty += 90.0f;  // turn right: the shooter is now on the left
    seconds(0.4f);
    ASSERT_TRUE(icon.activeSelf());
    EXPECT_NEAR(indicator.Shooterangle(), -90.0f, 8.0f);
    EXPECT_LT(icon.getComponent<RectTransform>()->anchoredPosition.x, -0.9f * indicator.Radius);
}

}  // namespace
}  // namespace kestrel::testing
