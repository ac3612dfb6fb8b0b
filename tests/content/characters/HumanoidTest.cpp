/*
 * Checks the rig that buildHumanoid makes on a game object: where its bones sit, how they are
 * parented, and how a style changes them. The tests read bones straight after building, with no
 * frames run and no pose driver set, so the heights are those of the rest pose. The fixture
 * supplies the engine in which the game objects are created, and each test builds its rigs on
 * roots of its own.
 */
#include "content/characters/Humanoid.h"

#include "tests/content/characters/CharacterTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>

namespace kestrel::content::characters {
namespace {

using engine::GameObject;
using engine::HumanBone;
using engine::Vec3;

using HumanoidRig = testing::CharacterTest;

TEST_F(HumanoidRig, BonesAreFoundByRoleAtSensibleHeights) {
    GameObject* root = GameObject::create("Player");
    // Off the origin on purpose: a bone placed in world space instead of under the root would miss
    // the ranges below.
    root->transform().setPosition({5, 2, -3});
    const Humanoid rig = buildHumanoid(*root);
    ASSERT_NE(rig.animator, nullptr);
    EXPECT_EQ(root->getComponent<engine::Animator>(), rig.animator);

    struct Row {
        HumanBone bone;
        float lo, hi;  // height above the feet
        int side;      // -1 left, 0 middle, 1 right
    };
    // Heights are for the default style, whose scale is 1; neighbouring ranges may overlap, so
    // they bound each bone but do not prove the order.
    const Row rows[] = {
        {HumanBone::Head, 1.55f, 1.80f, 0},          {HumanBone::Neck, 1.40f, 1.60f, 0},
        {HumanBone::Chest, 1.10f, 1.40f, 0},         {HumanBone::Spine, 0.95f, 1.15f, 0},
        {HumanBone::Hips, 0.85f, 1.05f, 0},          {HumanBone::LeftUpperLeg, 0.80f, 1.0f, -1},
        {HumanBone::LeftLowerLeg, 0.40f, 0.60f, -1}, {HumanBone::LeftFoot, 0.0f, 0.15f, -1},
        {HumanBone::RightUpperLeg, 0.80f, 1.0f, 1},  {HumanBone::RightLowerLeg, 0.40f, 0.60f, 1},
        {HumanBone::RightFoot, 0.0f, 0.15f, 1},      {HumanBone::LeftUpperArm, 1.35f, 1.50f, -1},
        {HumanBone::LeftLowerArm, 1.05f, 1.25f, -1}, {HumanBone::LeftHand, 0.75f, 1.0f, -1},
        {HumanBone::RightUpperArm, 1.35f, 1.50f, 1}, {HumanBone::RightLowerArm, 1.05f, 1.25f, 1},
        {HumanBone::RightHand, 0.75f, 1.0f, 1},
    };
    // Ties the table's length to the engine's bone count, so a bone added there stops the build
    // until it gets a row here.
    static_assert(std::size(rows) == engine::kHumanBoneCount);
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::humanBoneName(row.bone));
        engine::Transform* t = rig.animator->getBoneTransform(row.bone);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t, rig.bone(row.bone));
        EXPECT_EQ(t->gameObject().name(), engine::humanBoneName(row.bone));
        EXPECT_TRUE(t->isChildOf(root->transform()));
        // Back in the root's space the feet are at y = 0; a head at world y 3.62 reads as 1.62
        // with the root at y = 2.
        const Vec3 p = root->transform().inverseTransformPoint(t->position());
        EXPECT_GE(p.y, row.lo);
        EXPECT_LE(p.y, row.hi);
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        if (row.side == 0) {
            EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        }
        if (row.side != 0) {
            // Multiplying by the side folds both cases into one check: a left bone at x = -0.2
            // gives 0.2, while one on the wrong side goes negative.
            EXPECT_GT(p.x * float(row.side), 0.05f);
        }
    }
    // The hierarchy runs through the collar bones.
    EXPECT_EQ(rig.bone(HumanBone::LeftUpperArm)->parent(), rig.leftShoulder);
    EXPECT_EQ(rig.leftShoulder->parent(), rig.bone(HumanBone::Chest));
    EXPECT_EQ(rig.bone(HumanBone::RightFoot)->parent()->parent()->parent(), rig.bone(HumanBone::Hips));
}

TEST_F(HumanoidRig, StylesDifferPerIndexAndScaleTheRig) {
    EXPECT_EQ(humanoidStyle(0).heightScale, HumanoidStyle{}.heightScale);
    int differing = 0;
    for (int i = 1; i < 8; ++i) {
        const HumanoidStyle a = humanoidStyle(i - 1);
        const HumanoidStyle b = humanoidStyle(i);
        // Adds at most 1 per pair, however many of the three traits differ, so seven neighbouring
        // pairs give 7 only if none look alike.
        differing += a.heightScale != b.heightScale || a.shirt != b.shirt || a.skin != b.skin;
        EXPECT_EQ(humanoidStyle(i).shirt, b.shirt);  // the same index, the same look
    }
    EXPECT_EQ(differing, 7);

    struct Row {
        const char* name;
        float scale;
    };
    const Row rows[] = {{"short", 0.9f}, {"nominal", 1.0f}, {"tall", 1.1f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HumanoidStyle style;
        style.heightScale = row.scale;
        GameObject* root = GameObject::create(row.name);
        const Humanoid rig = buildHumanoid(*root, style);
        const float head = rig.bone(HumanBone::Head)->position().y;
        // The root stays unmoved here, so world y is the height above the feet: 1.458 for short,
        // 1.782 for tall.
        EXPECT_NEAR(head, 1.62f * row.scale, 1e-4f);
        EXPECT_NEAR(rig.bone(HumanBone::Hips)->position().y, style.hipsHeight(), 1e-5f);
    }
}

TEST_F(HumanoidRig, ReusesAnAnimatorAlreadyOnTheRoot) {
    GameObject* root = GameObject::create("Bot");
    auto* existing = root->addComponent<engine::Animator>();
    const Humanoid rig = buildHumanoid(*root);
    EXPECT_EQ(rig.animator, existing);
    // Guards against a second animator being added beside the one the rig points to.
    EXPECT_EQ(root->getComponents<engine::Animator>().size(), 1u);
}

}  // namespace
}  // namespace kestrel::content::characters
