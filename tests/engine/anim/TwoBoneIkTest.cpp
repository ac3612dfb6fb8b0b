/*
 * Checks the two-bone solver in two ways: called directly on a leg, and through the animator's IK
 * pass with goals set from a component hook. The fixture builds the limbs; the direct tests solve
 * once and compare world positions. The goal tests put a function into the hook, run a frame and
 * read where the foot or hand ended up, so control runs from hook to goal to solved transforms. A
 * goal counts only for the frame whose hook set it.
 */
#include "engine/anim/TwoBoneIk.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kestrel::engine {
namespace {

// These lengths bound what the leg can reach: 0.42 + 0.41 = 0.83 from the hip when straight, and
// 0.42 - 0.41 = 0.01 when folded. The target rows below are chosen against those two limits.
constexpr float kUpper = 0.42f;
constexpr float kLower = 0.41f;
const Vec3 kHip{0.1f, 0.9f, 0.0f};

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Calls a function from the IK pass.
class IkHook : public Component {
public:
    std::function<void(Animator&)> onIK;
    // Needs an Animator on the same object as the hook. While no function is set, the pass leaves
    // the goals alone.
    void OnAnimatorIK(int) override {
        if (onIK) onIK(*gameObject().getComponent<Animator>());
    }
};

// One leg (straight down from the hip at rest) and one arm, on a body with an animator.
class IkTwoBone : public testing::EngineTest {
protected:
    // The base set-up comes first because objects need its engine. No bone is rotated, so the
    // offsets simply add up and the foot rests at height 0.9 - 0.42 - 0.41 = 0.07. Only the left
    // leg and the right arm are mapped, which the missing-limb case in the hand test depends on.
    void SetUp() override {
        EngineTest::SetUp();
        body = GameObject::create("Body");
        animator = body->addComponent<Animator>();
        upper = bone("LeftUpperLeg", &body->transform(), kHip);
        lower = bone("LeftLowerLeg", upper, {0, -kUpper, 0});
        foot = bone("LeftFoot", lower, {0, -kLower, 0});
        Transform* arm = bone("RightUpperArm", &body->transform(), {0.2f, 1.44f, 0});
        Transform* forearm = bone("RightLowerArm", arm, {0, -0.30f, 0});
        hand = bone("RightHand", forearm, {0, -0.26f, 0});
        animator->setBone(HumanBone::LeftUpperLeg, upper);
        animator->setBone(HumanBone::LeftLowerLeg, lower);
        animator->setBone(HumanBone::LeftFoot, foot);
        animator->setBone(HumanBone::RightUpperArm, arm);
        animator->setBone(HumanBone::RightLowerArm, forearm);
        animator->setBone(HumanBone::RightHand, hand);
        // The pose every frame starts from: the rest pose.
        animator->poseDriver = [](Animator&, float) {};
        animator->setLayerIKPass(0, true);
        hook = body->addComponent<IkHook>();
    }

    // The length of the local offset is also the length of the bone that ends at this joint.
    Transform* bone(const char* name, Transform* parent, const Vec3& local) {
        Transform& t = GameObject::create(name, parent)->transform();
        t.setLocalPosition(local);
        return &t;
    }

    GameObject* body = nullptr;
    Animator* animator = nullptr;
    IkHook* hook = nullptr;
    Transform *upper = nullptr, *lower = nullptr, *foot = nullptr, *hand = nullptr;
};

TEST_F(IkTwoBone, ReachesReachableTargets) {
    struct Row {
        const char* name;
        Vec3 target;
    };
    // All targets lie between the two limits. The first is 0.6 down and 0.3 forward, about 0.67
    // from the hip; the last is only about 0.028 away, just outside the folded limit of 0.01.
    const Row rows[] = {
        {"forward and up", {0.1f, 0.3f, 0.3f}},
        {"straight below, nearer", {0.1f, 0.4f, 0.0f}},  // a straight chain: the hint bends it
        {"out to the side", {0.6f, 0.7f, 0.1f}},
        {"behind", {0.1f, 0.5f, -0.35f}},
        {"almost folded", {0.1f, 0.88f, 0.02f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the leg back to straight, so that no row starts from the bend the previous one
        // left.
        animator->resetPose();
        ASSERT_TRUE(ik::solveTwoBone(*upper, *lower, *foot, row.target, math::kForward));
        EXPECT_LT(math::distance(foot->position(), row.target), 0.01f);
        // Solving may turn the joints but not stretch the bones, so both lengths must come out
        // unchanged.
        EXPECT_NEAR(math::distance(upper->position(), lower->position()), kUpper, 1e-4f);
        EXPECT_NEAR(math::distance(lower->position(), foot->position()), kLower, 1e-4f);
        EXPECT_TRUE(math::approxEqual(upper->position(), kHip, 1e-5f));  // the root joint stays
    }
    // The straight chain bent its knee towards the hint.
    animator->resetPose();
    ik::solveTwoBone(*upper, *lower, *foot, {0.1f, 0.4f, 0.0f}, math::kForward);
    // With the foot 0.5 below the hip, the knee sits about 0.26 down the line and 0.33 off it. A
    // clearly positive z therefore shows that it went forward with the hint, not backward.
    EXPECT_GT(lower->position().z, 0.1f);
}

TEST_F(IkTwoBone, StretchesTowardsUnreachableTargets) {
    struct Row {
        const char* name;
        Vec3 target;
    };
    // The third row lies 0.88 from the hip, 0.05 beyond full stretch, to catch errors close to the
    // limit. The last has zero distance and so no direction to aim in.
    const Row rows[] = {
        {"far below", {0.1f, -2.0f, 0.0f}},
        {"far ahead and up", {3.0f, 2.0f, 4.0f}},
        {"just out of reach", {0.1f, 0.9f - kUpper - kLower - 0.05f, 0.0f}},
        {"on the hip itself", kHip},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        animator->resetPose();
        ik::solveTwoBone(*upper, *lower, *foot, row.target, math::kForward);
        const Vec3 end = foot->position();
        // Checked before any distance, because a division by the zero length of the last row would
        // show up here as NaN.
        ASSERT_TRUE(finite(end) && finite(lower->position()));
        const Vec3 toTarget = row.target - kHip;
        // Beyond reach, the foot should stop 0.83 along the line to the target: for "far below"
        // that is height 0.07. The zero-length row takes the other branch, so it is never
        // normalized here.
        if (math::length(toTarget) > kUpper + kLower) {
            const Vec3 want = kHip + math::normalized(toTarget) * (kUpper + kLower);
            EXPECT_LT(math::distance(end, want), 0.01f);
        } else {
            // Too near: folded as far as the bones allow.
            EXPECT_LT(math::distance(end, kHip), std::fabs(kUpper - kLower) + 0.01f);
        }
    }
}

TEST_F(IkTwoBone, GoalSetInOneFramesHookLapsesInTheNext) {
    const Vec3 target{0.1f, 0.35f, 0.3f};
    const Vec3 rest = foot->position();
    bool reach = true;
    // The flag is captured by reference, so clearing it later silences the same hook without
    // replacing it.
    hook->onIK = [&](Animator& a) {
        if (!reach) return;
        a.setIKPosition(AvatarIKGoal::LeftFoot, target);
        a.setIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
    };
    frames(1);
    EXPECT_LT(math::distance(foot->position(), target), 0.01f);
    EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);
    reach = false;
    frames(1);
    // The hook still ran in this frame but set nothing, so both the weight and the foot must have
    // fallen back by themselves.
    EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);
    EXPECT_TRUE(math::approxEqual(foot->position(), rest, 1e-5f));
}

TEST_F(IkTwoBone, WeightsBlendPositionAndRotation) {
    const Vec3 target{0.1f, 0.35f, 0.3f};
    const Vec3 rest = foot->position();
    const Quat turned = math::euler(30, 20, 0);
    struct Row {
        const char* name;
        float positionWeight;
        float rotationWeight;
        bool setRotation;
        Vec3 wantPosition;
        Quat wantRotation;
    };
    // The half-way row expects the foot at (0.1, 0.21, 0.15), the midpoint between rest and
    // target. That point is about 0.71 from the hip and so within reach; otherwise the solver
    // would fall short of it.
    const Row rows[] = {
        {"full reach, animated rotation kept", 1, 0, true, target, math::kIdentity},
        {"half way", 0.5f, 0, false, (rest + target) * 0.5f, math::kIdentity},
        {"rotation target taken", 1, 1, true, target, turned},
        {"rotation halfway", 0, 0.5f, true, rest, math::slerp(math::kIdentity, turned, 0.5f)},
        {"rotation weight without a target keeps the animated rotation", 1, 1, false, target, math::kIdentity},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hook->onIK = [&](Animator& a) {
            a.setIKPosition(AvatarIKGoal::LeftFoot, target);
            if (row.setRotation) a.setIKRotation(AvatarIKGoal::LeftFoot, turned);
            a.setIKPositionWeight(AvatarIKGoal::LeftFoot, row.positionWeight);
            a.setIKRotationWeight(AvatarIKGoal::LeftFoot, row.rotationWeight);
        };
        frames(1);
        EXPECT_LT(math::distance(foot->position(), row.wantPosition), 0.01f);
        EXPECT_LT(math::angle(foot->rotation(), row.wantRotation), 0.05f);
    }
}

TEST_F(IkTwoBone, HandsUseTheArmChain) {
    // The shoulder is about 0.44 from this target and the arm is 0.30 + 0.26 = 0.56 long, so the
    // hand can get there.
    const Vec3 target{0.1f, 1.2f, 0.35f};
    hook->onIK = [&](Animator& a) {
        a.setIKPosition(AvatarIKGoal::RightHand, target);
        a.setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        // A goal for a limb the rig lacks is skipped.
        a.setIKPosition(AvatarIKGoal::LeftHand, target);
        a.setIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    };
    frames(1);
    EXPECT_LT(math::distance(hand->position(), target), 0.01f);
    // A straight arm bends its elbow back.
    EXPECT_LT(animator->getBoneTransform(HumanBone::RightLowerArm)->position().z, target.z);
}

}  // namespace
}  // namespace kestrel::engine
