// The player's own hits: a mark on the crosshair for a moment and a tick of its own, for a
// living combatant only.
#include "game/match/Hitmarker.h"

#include "engine/audio/AudioSource.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Camfollow.h"
#include "game/player/Playercontrol.h"
#include "game/weapons/WeaponManger.h"
#include "tests/support/BotFixture.h"

namespace kestrel::testing {
namespace {

using namespace engine;

class HitmarkerTest : public BotTest {
protected:
    /// Points the gun's aim at `at` and fires one shot now.
    void shootAt(Vec3 at) {
        WeaponManger& gun = *WeaponManger::myScript;
        Transform& aim = gun.Camerobj->transform();
        aim.setRotation(math::lookRotation(at - aim.position()));
        gun.Firenow();
    }
};

TEST_F(HitmarkerTest, AHitOnALivingBotShowsTheMarkBrieflyWithItsSound) {
    ASSERT_NE(Hitmarker::Obj, nullptr);
    Hitmarker& marker = *Hitmarker::Obj;
    GameObject& mark = *marker.Marker;
    Vec3 ahead = Camfollow::Obj->_cameraobj->transform().forward();
    ahead.y = 0.0f;
    AIplayermovementcontroller& bot = spawnBot(playerFeet + math::normalized(ahead) * 15.0f);
    frames(10);  // on its feet, its body fitted
    ASSERT_TRUE(bot.Chest);
    struct Row {
        const char* shot;
        Vec3 off;  // from the bot's chest
        bool killFirst;
        bool marks;
    };
    const Row rows[] = {
        {"into the sky", Vec3(0.0f, 40.0f, 0.0f), false, false},
        {"on the bot", Vec3(0.0f), false, true},
        {"on the fallen bot", Vec3(0.0f), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shot);
        if (row.killFirst) bot._AIplaeyrhealthscript->IsDead = true;
        ASSERT_FALSE(mark.activeSelf());
        shootAt(bot.Chest->position() + row.off);
        EXPECT_EQ(mark.activeSelf(), row.marks);
        EXPECT_EQ(marker.Soundsource->isPlaying(), row.marks);
        seconds(0.1f);
        EXPECT_EQ(mark.activeSelf(), row.marks) << "still shown a tenth of a second on";
        seconds(0.1f);
        EXPECT_FALSE(mark.activeSelf()) << "gone within a fifth of a second";
        seconds(0.2f);
    }
}

}  // namespace
}  // namespace kestrel::testing
