/*
 * Drives the bots' pose through animator parameters and layer weights, then reads the bones back.
 * Each test starts from a fresh figure and lets time pass before it measures. Positions are held
 * to ranges, while legs that a layer must leave alone are compared exactly with those of a second
 * figure.
 */
#include "content/characters/BotPose.h"

#include "tests/content/characters/CharacterTestSupport.h"

#include <gtest/gtest.h>

namespace kestrel::content::characters {
namespace {

using engine::Animator;
using engine::HumanBone;

class BotPose : public testing::CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        bot = character("Bot", makeBotPose(), 4);
    }
    Animator& anim() { return *bot.animator; }

    Humanoid bot;
};

TEST_F(BotPose, BaseLayerIsPosedWhateverItsWeight) {
    struct Row {
        const char* name;
        float baseWeight;
    };
    const Row rows[] = {{"written 1", 1.0f}, {"written 0", 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        anim().setLayerWeight(0, row.baseWeight);
        anim().setFloat("Vertical", 1.0f);
        // These frames give the new weight time to show before the foot is followed for 120
        // samples. A leg held still would give a span near 0.
        frames(30);
        const testing::Range stride = sample(120, [&] { return at(bot, HumanBone::LeftFoot).z; });
        EXPECT_GT(stride.span(), 0.3f);
    }
}

TEST_F(BotPose, StanceAndWater) {
    // Taken before any flag is written, as the height each row is measured from. A positive drop
    // means lower hips: 1.0 standing and 0.6 crouched would give 0.4, inside the first row's
    // range.
    const float standing = at(bot, HumanBone::Hips).y;
    struct Row {
        const char* name;
        bool normal, crouch, water;
        float minDrop, maxDrop;
    };
    const Row rows[] = {
        {"crouched", false, true, false, 0.35f, 0.55f},
        {"normal wins over a stale crouch", true, true, false, -0.02f, 0.02f},
        {"in water", true, false, true, 0.2f, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one bot, so each writes all three flags and inherits none from the row
        // before.
        anim().setBool("Normalmode", row.normal);
        anim().setBool("Crouchmode", row.crouch);
        anim().setBool("InWater", row.water);
        seconds(1.0f);
        const float drop = standing - at(bot, HumanBone::Hips).y;
        EXPECT_GE(drop, row.minDrop);
        EXPECT_LE(drop, row.maxDrop);
        // Swimming lies near flat: the chest well ahead of the hips.
        if (row.water) {
            EXPECT_GT(at(bot, HumanBone::Chest).z - at(bot, HumanBone::Hips).z, 0.2f);
        }
    }
}

TEST_F(BotPose, UpperBodyLayerHoldsTheRifleAndLeavesTheLegs) {
    // The second figure gets the same pose and the same speed but no raised weight on layer 1, so
    // a difference between the two comes from that layer.
    Humanoid unarmed = character("Unarmed", makeBotPose(), 4);
    for (Animator* a : {bot.animator, unarmed.animator}) a->setFloat("Vertical", 0.5f);
    anim().setLayerWeight(1, 1.0f);
    seconds(1.0f);
    EXPECT_GT(at(bot, HumanBone::RightHand).z - at(bot, HumanBone::Chest).z, 0.3f);
    EXPECT_GT(at(bot, HumanBone::RightHand).z - at(unarmed, HumanBone::RightHand).z, 0.1f);
    for (HumanBone b : {HumanBone::Hips, HumanBone::LeftUpperLeg, HumanBone::RightLowerLeg, HumanBone::LeftFoot}) {
        SCOPED_TRACE(engine::humanBoneName(b));
        EXPECT_EQ(bot.bone(b)->localRotation(), unarmed.bone(b)->localRotation());
    }
}

TEST_F(BotPose, FiringReloadingAndThrowingMoveTheUpperBody) {
    anim().setLayerWeight(1, 1.0f);
    seconds(0.5f);
    // The chest's own movement at rest is the baseline; each action must move the body by clearly
    // more than this.
    const testing::Range still = sample(30, [&] { return bot.bone(HumanBone::Chest)->localRotation().x; });
    struct Row {
        const char* name;
        const char* flag;  // a bool held on, or nullptr for the trigger
    };
    const Row rows[] = {{"RifleFire", "RifleFire"}, {"RifleReload", "RifleReload"}, {"Throwgrenade", nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.flag) anim().setBool(row.flag, true);
        if (!row.flag) anim().setTrigger("Throwgrenade");
        const testing::Range moving = sample(60, [&] {
            return bot.bone(HumanBone::Chest)->localRotation().x + bot.bone(HumanBone::Chest)->localRotation().y +
                   bot.bone(HumanBone::LeftUpperArm)->localRotation().x;
        });
        EXPECT_GT(moving.span(), still.span() + 0.01f);
        // Cleared so that the next row does not start with this action still held on.
        if (row.flag) anim().setBool(row.flag, false);
        if (!row.flag) {
            // Unlike the bools, the trigger is not reset by the test: the pose must have used it
            // up within the 60 samples.
            EXPECT_FALSE(anim().isTriggerSet("Throwgrenade"));
        }
    }
}

}  // namespace
}  // namespace kestrel::content::characters
