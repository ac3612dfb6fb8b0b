/*
 * Drives a player with simulated keys and frames, then reads back position, animator flags, blend
 * values and sound to check walking speed, jumping, falling, footsteps, firing while prone and the
 * minimap camera. Stance and weapon are set through the player control, movement comes from key
 * presses, and the results are read from the movement component. Where a distance is checked, the
 * starting position is taken after the stance is set, so settling into place does not count as
 * walking.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "tests/support/PlayerFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class PlayermovementTest : public testing::PlayerTest {};

TEST_F(PlayermovementTest, SpeedFollowsStanceAndWeaponMode) {
    enum Setup { Holstered, Drawn, Crouched, Lying };
    struct Row {
        const char* name;
        Setup setup;
        float speed;
    };
    const Row rows[] = {
        {"standing, gun on the back", Holstered, 6.0f},
        {"standing, gun drawn", Drawn, 8.0f},
        {"crouched", Crouched, 5.0f},
        {"prone", Lying, 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one player, so the stance and position left by the row before must be
        // cleared before the next one is set up.
        player().Idlenow();
        teleport(start);
        if (row.setup == Drawn) drawGun();
        if (row.setup == Crouched) player().Crouchnow();
        if (row.setup == Lying) player().Pronenow();
        Vec3 before = position();
        // The camera faces the player's heading: forward on the stick is +Z of the camera.
        Vec3 heading = math::normalized(math::projectOnPlane(movement().mycamera->transform().forward(), math::kUp));
        hold(KeyCode::W, 1.0f);
        Vec3 moved = position() - before;
        // The key is held for one second, so the distance along the heading equals the speed. The
        // margin scales with it: 0.48 at speed 8, 0.12 at speed 2.
        EXPECT_NEAR(math::dot(moved, heading), row.speed, row.speed * 0.06f);
        EXPECT_NEAR(moved.y, 0.0f, 0.05f);
        // The drawn gun would otherwise carry over into the crouched row; the wait lets the change
        // of mode finish first.
        if (player().IsEquippedweapon) {
            player().Changemodenow();
            seconds(2.1f);
        }
    }
}

TEST_F(PlayermovementTest, ArrowKeysMoveWhileTheStickIsReleased) {
    Vec3 before = position();
    hold(KeyCode::RightArrow, 0.5f);
    Vec3 right =
        math::rightOf(math::normalized(math::projectOnPlane(movement().mycamera->transform().forward(), math::kUp)));
    // More than 2.5 units in half a second means an average above 5 units a second.
    EXPECT_GT(math::dot(position() - before, right), 2.5f);
}

TEST_F(PlayermovementTest, ASecondJumpWaitsForTheIntervalOnTheGround) {
    Playermovement& m = movement();
    seconds(1.0f);  // well past the settling after the teleport
    engine().input().pressKey(KeyCode::Space);
    frames(3);
    EXPECT_GT(position().y, floorY + 0.05f);  // the first jump lifts off at once
    // Keep holding: once down again, the next jump waits for jumpinterval on the ground.
    float landedAt = -1.0f, secondJumpAt = -1.0f;
    // The negative times mean "not seen yet". The limit of 240 frames, about four seconds, ends
    // the loop if no second jump comes, and the asserts below then fail.
    for (int i = 0; i < 240 && secondJumpAt < 0.0f; ++i) {
        frames(1);
        bool grounded = m.controller->isGrounded();
        if (grounded && landedAt < 0.0f) landedAt = Time::time();
        if (landedAt >= 0.0f && !grounded) secondJumpAt = Time::time();
    }
    engine().input().releaseKey(KeyCode::Space);
    ASSERT_GE(landedAt, 0.0f);
    ASSERT_GE(secondJumpAt, 0.0f);
    EXPECT_GE(secondJumpAt - landedAt, m.jumpinterval - 0.02f);
    EXPECT_LE(secondJumpAt - landedAt, m.jumpinterval + 0.1f);
}

TEST_F(PlayermovementTest, FallSetAfterATenthOfASecondAndLandOnlyAfterALongDrop) {
    struct Row {
        float drop;
        bool lands;
    };
    for (Row row : {Row{12.0f, true}, Row{8.0f, false}}) {
        SCOPED_TRACE(row.drop);
        Animator& anim = *movement().Playeranim;
        // Cleared by hand, since a flag left over from the 12 unit drop would spoil the check that
        // 8 units does not set it.
        anim.setBool("Land", false);
        teleport(start + Vec3(0.0f, row.drop, 0.0f));
        frames(4);  // about 0.07 s in the air
        EXPECT_FALSE(anim.getBool("Fall"));
        // Eight frames make about 0.13 s, past the tenth of a second that four frames fell short
        // of.
        frames(4);
        EXPECT_TRUE(anim.getBool("Fall"));
        for (int i = 0; i < 240 && !movement().controller->isGrounded(); ++i) frames(1);
        frames(2);
        EXPECT_FALSE(anim.getBool("Fall"));
        EXPECT_EQ(anim.getBool("Land"), row.lands);
    }
}

TEST_F(PlayermovementTest, FootstepsOnlyWhileMoving) {
    AudioSource& steps = *movement().myAudioSource;
    bool heard = false;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        heard = heard || steps.isPlaying();
    }
    EXPECT_FALSE(heard);
    engine().input().pressKey(KeyCode::W);
    for (int i = 0; i < 120; ++i) {
        frames(1);
        heard = heard || steps.isPlaying();
    }
    engine().input().releaseKey(KeyCode::W);
    EXPECT_TRUE(heard);
    EXPECT_GE(steps.pitch, 0.98f);
    EXPECT_LE(steps.pitch, 1.08f);
}

TEST_F(PlayermovementTest, ProneAndFiringStaysPutAndTheCrawlBlendReturnsToZero) {
    drawGun();
    player().Pronenow();
    engine().input().pressKey(KeyCode::W);
    seconds(1.0f);
    // Shows that the crawl blend really rose, so its return to zero below means something.
    EXPECT_GT(movement().Playeranim->getFloat("Vertical"), 0.3f);
    player().Firenow();
    Vec3 before = position();
    seconds(2.0f);
    engine().input().releaseKey(KeyCode::W);
    EXPECT_LT(math::distance(position(), before), 0.01f);
    EXPECT_NEAR(movement().Playeranim->getFloat("Vertical"), 0.0f, 0.05f);
}

TEST_F(PlayermovementTest, MinimapCameraHoversAbovethePlayer) {
    hold(KeyCode::W, 0.5f);
    Vec3 map = movement().Mapcamera->transform().position();
    EXPECT_FLOAT_EQ(map.y, 100.0f);
    EXPECT_NEAR(map.x, position().x, 1e-3f);
    EXPECT_NEAR(map.z, position().z, 1e-3f);
    // Without a parent the camera is not carried along by the hierarchy; its position has to be
    // updated as the player moves.
    EXPECT_EQ(movement().Mapcamera->transform().parent(), nullptr);
}

}  // namespace
}  // namespace kestrel
