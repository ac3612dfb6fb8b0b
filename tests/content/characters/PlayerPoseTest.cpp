/*
 * Drives the player's pose the way the game would, through animator bools, floats, triggers and
 * layer weights, then runs frames and reads the bones. Most checks allow a range of heights or
 * distances after the motion has had time to settle, while those about overlays, holding still and
 * repeatability compare whole snapshots exactly. Characters stand at the origin facing +Z, so
 * world z reads directly as forward and y as height. The determinism test at the end uses no
 * fixture and builds its own engines.
 */
#include "content/characters/PlayerPose.h"

#include "engine/runtime/Engine.h"
#include "tests/content/characters/CharacterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace kestrel::content::characters {
namespace {

using engine::Animator;
using engine::HumanBone;
using engine::Vec3;
namespace math = engine::math;

class PlayerPose : public testing::CharacterTest {
protected:
    void SetUp() override {
        // The base goes first because character() creates game objects.
        CharacterTest::SetUp();
        player = character("Player", makePlayerPose());
    }
    Animator& anim() { return *player.animator; }
    // Writes all the stance bools on each call, so nothing of the previous stance stays set; prone
    // needs two of them.
    void stance(bool idle, bool crouch, bool prone) {
        anim().setBool("Idlemode", idle);
        anim().setBool("Crouchmode", crouch);
        anim().setBool("Pronemode", prone);
        anim().setBool("Isprone", prone);
    }

    Humanoid player;
};

TEST_F(PlayerPose, StanceMovesTheHipsAndChest) {
    const float standingHips = at(player, HumanBone::Hips).y;
    struct Row {
        const char* name;
        bool idle, crouch, prone;
        float hipsLo, hipsHi;
        float chestHi;
    };
    // The last row repeats the first, to show that getting up from prone leads back to the same
    // standing height.
    const Row rows[] = {
        {"standing", true, false, false, 0.93f, 0.97f, 1.40f},
        {"crouched", false, true, false, 0.45f, 0.60f, 1.10f},
        {"prone", false, false, true, 0.0f, 0.30f, 0.35f},
        {"standing again", true, false, false, 0.93f, 0.97f, 1.40f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stance(row.idle, row.crouch, row.prone);
        // Leaves time for the change of stance to finish, so the ranges describe the settled pose
        // and not the way there.
        seconds(1.0f);
        const float hips = at(player, HumanBone::Hips).y;
        EXPECT_GE(hips, row.hipsLo);
        EXPECT_LE(hips, row.hipsHi);
        EXPECT_LE(at(player, HumanBone::Chest).y, row.chestHi);
        if (row.crouch) {
            // Tighter than the range alone: from standing hips at 0.95, a crouch at 0.60 would not
            // pass.
            EXPECT_GT(standingHips - hips, 0.35f);
            // Knees bent, feet still on the ground below the hips.
            for (HumanBone foot : {HumanBone::LeftFoot, HumanBone::RightFoot}) {
                EXPECT_LT(at(player, foot).y, 0.12f);
                EXPECT_NEAR(at(player, foot).z, at(player, HumanBone::Hips).z, 0.05f);
            }
            // The left knee must come forward of the origin, so the legs bend the right way.
            EXPECT_GT(at(player, HumanBone::LeftLowerLeg).z, 0.2f);
        }
        if (row.prone) {
            // Lying forward along +Z: head well ahead of the hips, feet behind.
            EXPECT_GT(at(player, HumanBone::Head).z - at(player, HumanBone::Hips).z, 0.5f);
            EXPECT_LT(at(player, HumanBone::LeftFoot).z, at(player, HumanBone::Hips).z - 0.5f);
        }
    }
}

TEST_F(PlayerPose, StanceTriggersPickTheStanceWithoutBools) {
    struct Row {
        const char* trigger;
        float hipsLo, hipsHi;
    };
    // Crouch comes first because the player starts out standing; Idle comes last so that it has a
    // stance to undo.
    const Row rows[] = {{"Crouch", 0.45f, 0.60f}, {"Prone", 0.0f, 0.30f}, {"Idle", 0.93f, 0.97f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.trigger);
        anim().setTrigger(row.trigger);
        frames(1);
        // One frame is enough to use up the trigger, so the stance seen a second later has to be
        // remembered by the driver.
        EXPECT_FALSE(anim().isTriggerSet(row.trigger));
        seconds(1.0f);
        EXPECT_GE(at(player, HumanBone::Hips).y, row.hipsLo);
        EXPECT_LE(at(player, HumanBone::Hips).y, row.hipsHi);
    }
}

TEST_F(PlayerPose, WalkingSwingsTheLegs) {
    struct Row {
        const char* name;
        float horizontal, vertical;
        bool across;               // measure the swing along x instead of z
        float minSwing, maxSwing;  // range of the left foot over two seconds
    };
    // Walk must come before run, whose cadence is compared with it; the closing idle shows that
    // the stride dies out again.
    const Row rows[] = {
        {"idle", 0.0f, 0.0f, false, 0.0f, 0.002f},       {"walk", 0.0f, 0.5f, false, 0.3f, 0.8f},
        {"run", 0.0f, 1.0f, false, 0.8f, 1.4f},          {"strafe", 1.0f, 0.0f, true, 0.2f, 0.7f},
        {"idle again", 0.0f, 0.0f, false, 0.0f, 0.002f},
    };
    int walkCrossings = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        anim().setFloat("Horizontal", row.horizontal);
        anim().setFloat("Vertical", row.vertical);
        // Drops the frames in which the stride is still building up or fading, which would
        // otherwise widen the measured swing.
        frames(30);  // settle
        int crossings = 0;
        // Starting from zero keeps the first sample from counting, since the product is then zero.
        float lastLead = 0.0f;
        const testing::Range swing = sample(120, [&] {
            const float lead = at(player, HumanBone::LeftFoot).z - at(player, HumanBone::RightFoot).z;
            // A change of sign means the feet passed each other: a lead of 0.2 followed by -0.1
            // gives -0.02 and counts once.
            if (lead * lastLead < 0.0f) ++crossings;
            lastLead = lead;
            const Vec3 foot = at(player, HumanBone::LeftFoot);
            return row.across ? foot.x : foot.z;
        });
        EXPECT_GE(swing.span(), row.minSwing);
        EXPECT_LE(swing.span(), row.maxSwing);
        // Exact comparison works because these are the very values in the table, used here to pick
        // out the row.
        if (row.vertical == 0.5f) walkCrossings = crossings;
        if (row.vertical == 1.0f) {
            EXPECT_GT(crossings, walkCrossings);  // a faster cadence
        }
    }
}

TEST_F(PlayerPose, IdleBreathes) {
    // Samples 240 frames, so a slow breath has time to show; the bounds ask for a movement that is
    // there but slight.
    const testing::Range chest = sample(240, [&] { return at(player, HumanBone::Chest).y; });
    EXPECT_GT(chest.span(), 0.001f);
    EXPECT_LT(chest.span(), 0.02f);
}

TEST_F(PlayerPose, JumpTriggerHoldsJumpForItsDuration) {
    anim().setTrigger("Jump");
    frames(1);
    EXPECT_FALSE(anim().isTriggerSet("Jump"));
    // The driver raises this lower-case bool itself on taking the capitalised trigger; the test
    // never sets it.
    EXPECT_TRUE(anim().getBool("jump"));
    seconds(0.5f);
    EXPECT_TRUE(anim().getBool("jump"));
    EXPECT_GT(at(player, HumanBone::LeftLowerLeg).z, 0.15f);  // legs tucked
    // Brackets the duration: still jumping after one frame and 0.5 s, over after another 0.15 s.
    seconds(0.15f);
    EXPECT_FALSE(anim().getBool("jump"));
}

TEST_F(PlayerPose, OneShotTriggersAreConsumedAndTheirMotionEnds) {
    // A twin with the same inputs but no trigger shows the pose the overlay sits on.
    Humanoid twin = character("Twin", makePlayerPose());
    const char* triggers[] = {"Fire",       "Reload", "Showequiptrigger", "Showunequiptrigger", "Idlethrowgrenade",
                              "Backflipnow"};
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        anim().setTrigger(trigger);
        frames(3);
        EXPECT_FALSE(anim().isTriggerSet(trigger));
        // Both characters were made before any frame ran, so breathing moves them alike and a
        // difference can come only from the trigger.
        EXPECT_NE(testing::snapshot(player), testing::snapshot(twin));
        seconds(1.3f);
        // Exact equality: the overlay must end fully, leaving no small offset, and the next
        // trigger then starts from a matching pose.
        EXPECT_EQ(testing::snapshot(player), testing::snapshot(twin));
    }
}

TEST_F(PlayerPose, EquippedArmsFollowTheWeaponLayers) {
    // How far the right hand is ahead of the chest (standing) or of the head (prone).
    auto reach = [&](bool prone) {
        const HumanBone from = prone ? HumanBone::Head : HumanBone::Chest;
        return at(player, HumanBone::RightHand).z - at(player, from).z;
    };
    struct Row {
        const char* name;
        bool equipped, prone;
        float layer1, layer2;
        bool rifle;
    };
    // Standing looks to layer 1 and prone to layer 2. The other layer is on in the rows that
    // expect no rifle, to show that it does not count, and the unequipped rows show that a weight
    // alone is not enough. In each stance a row without the rifle must precede the one with it,
    // which is measured against it.
    const Row rows[] = {
        {"unequipped", false, false, 1, 0, false},           {"equipped, layer 1 on", true, false, 1, 0, true},
        {"equipped, layer 1 off", true, false, 0, 1, false}, {"prone, layer 2 off", true, true, 1, 0, false},
        {"prone, layer 2 on", true, true, 0, 1, true},       {"prone, unequipped", false, true, 0, 1, false},
    };
    float bare[2] = {0.0f, 0.0f};  // reach without the rifle, standing and prone
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stance(!row.prone, false, row.prone);
        anim().setBool("Equipped", row.equipped);
        anim().setLayerWeight(1, row.layer1);
        anim().setLayerWeight(2, row.layer2);
        seconds(1.0f);
        const float r = reach(row.prone);
        // A reference, so that storing through it keeps the value for later rows of the same
        // stance.
        float& without = bare[row.prone ? 1 : 0];
        if (row.rifle) {
            EXPECT_GT(r, without + 0.15f);
        } else {
            if (without == 0.0f) without = r;  // the first row of a stance sets the reference
            EXPECT_NEAR(r, without, 0.02f);
        }
    }
}

TEST_F(PlayerPose, SpeedZeroHoldsThePose) {
    anim().setFloat("Vertical", 1.0f);
    // Stops the animator in mid-run, where a pose that kept advancing would differ at once.
    seconds(0.5f);
    anim().speed = 0.0f;
    const testing::BoneSnapshot held = testing::snapshot(player);
    seconds(0.5f);
    EXPECT_EQ(testing::snapshot(player), held);
}

// One scripted run in its own engine: the bones after every frame.
std::vector<testing::BoneSnapshot> scriptedRun() {
    engine::EngineConfig config;
    config.seed = 7;
    // Owned by this call, so the engine is gone before a second run starts; the snapshots returned
    // are plain values and outlive it.
    auto engine = std::make_unique<engine::Engine>(config);
    engine::GameObject* root = engine::GameObject::create("Player");
    Humanoid rig = buildHumanoid(*root, humanoidStyle(3));
    rig.animator->poseDriver = makePlayerPose();
    Animator& a = *rig.animator;
    std::vector<testing::BoneSnapshot> out;
    const float dt = 1.0f / 60.0f;
    // The inputs overlap on purpose: in frames 90 to 119 the character runs, strafes and crouches
    // with the weapon equipped. The jump at 160 falls after the crouch has been released at 150.
    for (int f = 0; f < 240; ++f) {
        a.setFloat("Vertical", f < 120 ? 1.0f : 0.3f, 0.2f, dt);
        a.setFloat("Horizontal", f > 60 && f < 150 ? -0.5f : 0.0f, 0.2f, dt);
        a.setBool("Crouchmode", f >= 90 && f < 150);
        a.setBool("Equipped", f >= 30);
        a.setLayerWeight(1, f >= 30 ? 1.0f : 0.0f);
        if (f == 40) a.setTrigger("Fire");
        if (f == 160) a.setTrigger("Jump");
        if (f == 200) a.setTrigger("Idlethrowgrenade");
        // Inputs are set before the frame and bones read after it, so each snapshot already
        // reflects that step's inputs.
        engine->frame();
        out.push_back(testing::snapshot(rig));
    }
    return out;
}

TEST(PlayerPoseDeterminism, SameInputsGiveIdenticalBonesAcrossEngines) {
    const std::vector<testing::BoneSnapshot> first = scriptedRun();
    const std::vector<testing::BoneSnapshot> second = scriptedRun();
    ASSERT_EQ(first.size(), second.size());
    // Compares without tolerance and stops at the first frame that differs, which is where the
    // runs part; later differences would only follow from it.
    for (std::size_t f = 0; f < first.size(); ++f) ASSERT_EQ(first[f], second[f]) << "frame " << f;
    EXPECT_NE(first.front(), first.back());  // the run did move
}

}  // namespace
}  // namespace kestrel::content::characters
