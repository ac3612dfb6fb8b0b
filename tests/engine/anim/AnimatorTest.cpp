/*
 * Checks an Animator on a character with a single bone, the hips, resting at (0, 1, 0). One group
 * of tests writes parameters and layer weights and reads them back, using math::smoothDamp as the
 * exact reference for damped floats. The other follows the pass: a pose driver sets offsets on the
 * bone's rest, then the IK hooks run, then LateUpdate. Tests drive it either through whole frames
 * or by calling evaluate directly, which runs the driver without the rest of the frame. Both
 * groups are aliases of one fixture, so each test starts from a fresh character.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A component that records its hooks and can act inside them.
class Probe : public Component {
public:
    // Owned by the test, which has to keep it alive while frames run; null records nothing.
    std::vector<std::string>* log = nullptr;
    // An empty function is skipped, so a test fills in just the hooks it needs. The log entry goes
    // in before the action runs.
    std::function<void()> onUpdate, onLateUpdate;
    std::function<void(int)> onIK;

    void Update() override {
        if (log) log->push_back("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (log) log->push_back("LateUpdate");
        if (onLateUpdate) onLateUpdate();
    }
    // The layer number goes into the entry, so the log shows which layers had a pass and in what
    // order: "IK0", "IK2".
    void OnAnimatorIK(int layer) override {
        if (log) log->push_back("IK" + std::to_string(layer));
        if (onIK) onIK(layer);
    }
};

class AnimatorTest : public testing::EngineTest {
protected:
    // The hips are moved before setBone binds them, and the tests count (0, 1, 0) as their rest
    // from then on.
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::create("Character");
        animator = root->addComponent<Animator>();
        hips = &GameObject::create("Hips", &root->transform())->transform();
        hips->setLocalPosition({0, 1, 0});
        animator->setBone(HumanBone::Hips, hips);
    }

    GameObject* root = nullptr;
    Animator* animator = nullptr;
    Transform* hips = nullptr;
};

using AnimParameters = AnimatorTest;
using AnimPass = AnimatorTest;

// 120 steps of 1/60 s make 2 s, ten times the damping time, which leaves the value within 0.001 of
// its target.
TEST_F(AnimParameters, DampedFloatApproachesWithoutOvershoot) {
    float last = 0.0f;
    for (int i = 0; i < 120; ++i) {
        animator->setFloat("Vertical", 1.0f, 0.2f, kDt);
        const float now = animator->getFloat("Vertical");
        // Equal neighbours are allowed, since steps close to the target can round to the same
        // float.
        ASSERT_GE(now, last) << "step " << i;
        ASSERT_LE(now, 1.0f) << "step " << i;
        last = now;
    }
    EXPECT_NEAR(last, 1.0f, 1e-3f);
    // Halfway there well within the damping time's order, not at once.
    animator->setFloat("Horizontal", 0.0f);
    animator->setFloat("Horizontal", 1.0f, 0.2f, kDt);
    EXPECT_GT(animator->getFloat("Horizontal"), 0.0f);
    EXPECT_LT(animator->getFloat("Horizontal"), 0.2f);
}

TEST_F(AnimParameters, DampedFloatWithZeroStepChangesNothing) {
    animator->setFloat("Vertical", 0.25f);
    animator->setFloat("Vertical", 1.0f, 0.2f, 0.0f);
    EXPECT_EQ(animator->getFloat("Vertical"), 0.25f);
    // Nor does it start a velocity: the next real step matches a fresh damp.
    animator->setFloat("Vertical", 1.0f, 0.2f, kDt);
    // The reference starts with zero velocity. Had the zero step left any behind, this exact
    // comparison would fail.
    float velocity = 0.0f;
    EXPECT_EQ(animator->getFloat("Vertical"), math::smoothDamp(0.25f, 1.0f, velocity, 0.2f, kDt));
}

// Two parameters are damped in turn, each beside its own reference value and velocity. With one
// shared velocity, "Vertical" would begin its first step with what "Horizontal" had just gained,
// and the exact comparison would fail at step 0.
TEST_F(AnimParameters, DampedFloatKeepsAVelocityPerParameter) {
    float a = 0.0f, va = 0.0f;
    float b = 0.0f, vb = 0.0f;
    for (int i = 0; i < 30; ++i) {
        animator->setFloat("Horizontal", 1.0f, 0.3f, kDt);
        animator->setFloat("Vertical", -2.0f, 0.1f, kDt);
        a = math::smoothDamp(a, 1.0f, va, 0.3f, kDt);
        b = math::smoothDamp(b, -2.0f, vb, 0.1f, kDt);
        ASSERT_EQ(animator->getFloat("Horizontal"), a) << "step " << i;
        ASSERT_EQ(animator->getFloat("Vertical"), b) << "step " << i;
    }
}

TEST_F(AnimParameters, UnknownNamesReadAsDefaultsAndAnyNameCanBeWritten) {
    EXPECT_FALSE(animator->getBool("NeverWritten"));
    EXPECT_EQ(animator->getFloat("NeverWritten"), 0.0f);
    EXPECT_EQ(animator->getInteger("NeverWritten"), 0);
    EXPECT_FALSE(animator->isTriggerSet("NeverWritten"));
    animator->setBool("Made up", true);
    animator->setInteger("Count", 7);
    EXPECT_TRUE(animator->getBool("Made up"));
    EXPECT_EQ(animator->getInteger("Count"), 7);
    // Types do not share a value under one name.
    EXPECT_EQ(animator->getInteger("Made up"), 0);
    // An id stands for the name: asking twice gives the same index, and reading through it finds
    // the value written by name.
    const Animator::ParamId id = Animator::parameterId("Count");
    EXPECT_EQ(id.index, Animator::parameterId("Count").index);
    EXPECT_EQ(animator->getInteger(id), 7);
}

TEST_F(AnimParameters, TriggerStaysSetUntilConsumedOrReset) {
    animator->setTrigger("Fire");
    frames(5);  // no driver consumes it
    EXPECT_TRUE(animator->isTriggerSet("Fire"));
    // Consuming reports whether the trigger was set and clears it, so the second call returns
    // false.
    EXPECT_TRUE(animator->consumeTrigger("Fire"));
    EXPECT_FALSE(animator->consumeTrigger("Fire"));
    EXPECT_FALSE(animator->isTriggerSet("Fire"));

    animator->setTrigger("Jump");
    animator->resetTrigger("Jump");
    EXPECT_FALSE(animator->isTriggerSet("Jump"));
    EXPECT_FALSE(animator->consumeTrigger("Jump"));

    // A driver consumes what it acts on and leaves the rest.
    int fired = 0;
    // The driver runs in each of the three frames below, but finds "Fire" set only in the first,
    // so the count stops at 1.
    animator->poseDriver = [&](Animator& a, float) {
        if (a.consumeTrigger("Fire")) ++fired;
    };
    animator->setTrigger("Fire");
    animator->setTrigger("Reload");
    frames(3);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(animator->isTriggerSet("Reload"));
}

// The base layer keeps the weight written to it but takes effect at full weight: 0.4 on layer 0
// reads back as 0.4 and counts as 1. Higher layers count at their stored weight, which is clamped,
// so 1.7 becomes 1.
TEST_F(AnimParameters, BaseLayerCountsAsOne) {
    struct Row {
        const char* name;
        int layer;
        float write;  // negative: never written
        float stored;
        float effective;
    };
    const Row rows[] = {
        {"base written 0", 0, 0.0f, 0.0f, 1.0f},         {"base written 0.4", 0, 0.4f, 0.4f, 1.0f},
        {"layer 1 written 0.3", 1, 0.3f, 0.3f, 0.3f},    {"layer 2 clamped", 2, 1.7f, 1.0f, 1.0f},
        {"layer 3 never written", 3, -1.0f, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A negative weight in the table means no call at all, so that row reads the default of an
        // untouched layer.
        if (row.write >= 0.0f) animator->setLayerWeight(row.layer, row.write);
        EXPECT_FLOAT_EQ(animator->layerWeight(row.layer), row.stored);
        EXPECT_FLOAT_EQ(animator->effectiveLayerWeight(row.layer), row.effective);
    }
}

// Dirties each kind of state first: a bool, a plain float, a damped float with its velocity, a
// trigger, a layer weight and the bone's position.
TEST_F(AnimParameters, RebindResetsParametersAndPose) {
    animator->setBool("Crouchmode", true);
    animator->setFloat("Vertical", 0.7f);
    animator->setFloat("Horizontal", 1.0f, 0.3f, kDt);
    animator->setTrigger("Fire");
    animator->setLayerWeight(1, 1.0f);
    hips->setLocalPosition({0, 0.4f, 0});
    // Compared as a difference, so the test doesn't depend on how many rebinds came before.
    const auto before = animator->rebindCount();
    animator->rebind();
    EXPECT_FALSE(animator->getBool("Crouchmode"));
    EXPECT_EQ(animator->getFloat("Vertical"), 0.0f);
    EXPECT_FALSE(animator->isTriggerSet("Fire"));
    EXPECT_EQ(animator->layerWeight(1), 0.0f);
    // The base layer goes back to 1, the others to 0.
    EXPECT_EQ(animator->layerWeight(0), 1.0f);
    EXPECT_EQ(hips->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(animator->rebindCount(), before + 1);
    // The damping velocity went too: the next damp starts from rest.
    animator->setFloat("Horizontal", 1.0f, 0.3f, kDt);
    float velocity = 0.0f;
    EXPECT_EQ(animator->getFloat("Horizontal"), math::smoothDamp(0.0f, 1.0f, velocity, 0.3f, kDt));
}

TEST_F(AnimParameters, SpeedScalesTheDriversStep) {
    struct Row {
        const char* name;
        float speed;
        float want;
    };
    const Row rows[] = {
        {"normal", 1.0f, 1.0f}, {"double", 2.0f, 2.0f}, {"held", 0.0f, 0.0f}, {"negative", -1.0f, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No row expects -1, so a driver that is never called fails even where the wanted step is
        // 0.
        float seen = -1.0f;
        animator->speed = row.speed;
        animator->poseDriver = [&](Animator&, float dt) { seen = dt; };
        // With a step of 0.5, double speed hands the driver 1.0. A speed of -1 gives 0, not -0.5:
        // time never runs backwards for the driver.
        animator->evaluate(0.5f);
        EXPECT_FLOAT_EQ(seen, 0.5f * row.want);
    }
}

TEST_F(AnimPass, BonesArePosedOnTheirRest) {
    // The offset is added to the rest height, 1 - 0.5 = 0.5. If it piled up over the three frames,
    // the hips would end at -0.5.
    animator->poseDriver = [](Animator& a, float) {
        a.setBoneRotationOffset(HumanBone::Hips, math::euler(0, 90, 0));
        a.setBonePositionOffset(HumanBone::Hips, {0, -0.5f, 0});
    };
    EXPECT_EQ(animator->getBoneTransform(HumanBone::Hips), hips);
    EXPECT_EQ(animator->getBoneTransform(HumanBone::Head), nullptr);
    frames(3);  // the offset never accumulates
    EXPECT_TRUE(math::approxEqual(hips->localPosition(), {0, 0.5f, 0}));
    EXPECT_LT(math::angle(hips->localRotation(), math::euler(0, 90, 0)), 1e-3f);
    // The driver stays in place and goes on setting offsets for the missing bone in the frames
    // that follow.
    GameObject::destroy(&hips->gameObject());
    frames(1);
    EXPECT_EQ(animator->getBoneTransform(HumanBone::Hips), nullptr);
    frames(1);  // a destroyed bone is skipped
}

// Before each driver run the bones are due back at rest: what the driver poses is its rest
// plus the offsets, what it leaves is at rest, and a bone it looks up reads as rest until posed.
// A bone posed in one call changes once in the pass (the physics watchers see one move).
TEST_F(AnimPass, DriverPosesOnRestAndEachBoneChangesOnce) {
    // Read before any pass has run, while the bone is still at rest.
    const Vec3 restPosition = hips->localPosition();
    const Quat restRotation = hips->localRotation();
    const Quat turn = math::euler(0, 90, 0);
    const Vec3 shift{0, -0.5f, 0};
    struct Row {
        const char* name;
        // These functions capture turn, shift and seen by reference, so those locals are declared
        // ahead of the table.
        std::function<void(Animator&)> drive;
        Vec3 position;
        Quat rotation;
        std::uint32_t changes;  // 0: not counted
    };
    Vec3 seen{0.0f};
    const Row rows[] = {
        {"both offsets in one call", [&](Animator& a) { a.setBoneOffsets(HumanBone::Hips, turn, shift); },
         restPosition + shift, restRotation * turn, 1},
        {"rotation only", [&](Animator& a) { a.setBoneRotationOffset(HumanBone::Hips, turn); }, restPosition,
         restRotation * turn, 0},
        {"position only", [&](Animator& a) { a.setBonePositionOffset(HumanBone::Hips, shift); }, restPosition + shift,
         restRotation, 0},
        {"untouched", [](Animator&) {}, restPosition, restRotation, 1},
        {"looked up, then posed",
         [&](Animator& a) {
             // The bone stood at (5, 5, 5) before the pass, so reading rest here means the
             // animator had put it back by the time of the lookup.
             seen = a.getBoneTransform(HumanBone::Hips)->localPosition();
             a.setBoneOffsets(HumanBone::Hips, turn, shift);
         },
         restPosition + shift, restRotation * turn, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting away from rest gives the untouched row something to prove: its single change is
        // the return to rest.
        hips->setLocalPositionAndRotation({5, 5, 5}, math::euler(30, 0, 0));  // away from rest
        // Rows that look nothing up leave this as it is and pass the last check by default.
        seen = restPosition;
        animator->poseDriver = [&](Animator& a, float) { row.drive(a); };
        // Taken after the displacement above, so the test's own write isn't counted.
        const std::uint32_t before = hips->version();
        animator->evaluate(kDt);
        EXPECT_TRUE(math::approxEqual(hips->localPosition(), row.position));
        EXPECT_LT(math::angle(hips->localRotation(), row.rotation), 1e-3f);
        if (row.changes) {
            EXPECT_EQ(hips->version(), before + row.changes);
        }
        EXPECT_TRUE(math::approxEqual(seen, restPosition));  // what the lookup handed out
    }
}

// Each driver call turns the hips 10 degrees further, so a stray call while switched off would
// show in the pose as well as in the count.
TEST_F(AnimPass, DisabledAnimatorFreezesThePose) {
    int calls = 0;
    animator->poseDriver = [&](Animator& a, float) {
        ++calls;
        a.setBoneRotationOffset(HumanBone::Hips, math::euler(0, float(calls) * 10.0f, 0));
    };
    frames(2);
    ASSERT_EQ(calls, 2);
    const Quat frozen = hips->localRotation();
    struct Row {
        const char* name;
        // Passing true switches the animator off, false switches it on again.
        std::function<void(bool)> off;
    };
    const Row rows[] = {
        {"animator disabled", [&](bool off) { animator->setEnabled(!off); }},
        {"object inactive", [&](bool off) { root->setActive(!off); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = calls;
        // Taken anew for each row, because the frame that ended the previous row moved the bone.
        const Quat pose = hips->localRotation();
        row.off(true);
        frames(3);
        animator->evaluate(kDt);  // a direct call is refused too
        EXPECT_EQ(calls, before);
        EXPECT_EQ(hips->localRotation(), pose);
        row.off(false);
        frames(1);
        // Exactly one more call: the frames spent switched off aren't made up for.
        EXPECT_EQ(calls, before + 1);
    }
    // Two calls left the hips at 20 degrees; one resumed frame per row brings them to 40, so the
    // pose does move again.
    EXPECT_NE(hips->localRotation(), frozen);
}

TEST_F(AnimPass, PoseThenIKThenLateUpdate) {
    std::vector<std::string> log;
    auto* probe = root->addComponent<Probe>();
    probe->log = &log;
    // Layers 0 and 2 get the pass and 1 doesn't, so the log shows both the rising order and the
    // gap.
    animator->setLayerIKPass(0, true);
    animator->setLayerIKPass(2, true);
    animator->poseDriver = [&](Animator& a, float) {
        log.push_back("pose");
        a.setBoneRotationOffset(HumanBone::Hips, math::euler(0, 30, 0));
    };
    frames(1);  // Start
    log.clear();
    frames(1);
    // Update comes before the pose, and LateUpdate after the last IK layer. The rows below rest on
    // this order.
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "pose", "IK0", "IK2", "LateUpdate"}));

    struct Row {
        const char* name;
        bool inLateUpdate;
        float wantYaw;
    };
    const Row rows[] = {{"written in Update: the pose wins", false, 30.0f},
                        {"written in LateUpdate: survives the frame", true, 75.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto write = [&] { hips->setLocalRotation(math::euler(0, 75, 0)); };
        // Exactly one hook is set per row and the other emptied, or the first row's write would
        // carry over into the second. A yaw of 75 written in Update is replaced by the driver's
        // 30; written in LateUpdate, it comes after the pose and stays.
        probe->onUpdate = row.inLateUpdate ? std::function<void()>() : write;
        probe->onLateUpdate = row.inLateUpdate ? write : std::function<void()>();
        frames(1);
        EXPECT_LT(math::angle(hips->localRotation(), math::euler(0, row.wantYaw, 0)), 1e-3f);
    }
}

TEST_F(AnimPass, IKHookSkipsDisabledComponentsAndLayersWithoutThePass) {
    std::vector<std::string> log;
    auto* on = root->addComponent<Probe>();
    auto* off = root->addComponent<Probe>();
    on->log = &log;
    off->log = &log;
    // Disabled before its first frame. Both probes share one log, so a single set of entries at
    // the end shows that this one stayed silent.
    off->setEnabled(false);
    frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "IK0"), 0);  // no layer has the pass
    animator->setLayerIKPass(1, true);
    log.clear();
    frames(1);
    // The hook gets the number of the layer that has the pass, here 1, and layer 0 stays out.
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "IK1", "LateUpdate"}));
}

}  // namespace
}  // namespace kestrel::engine
