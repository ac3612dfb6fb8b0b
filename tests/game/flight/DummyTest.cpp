/*
 * Drives a stand-alone orbit rig through frames and checks where the pivot settles, the limits of
 * the angle and how a drag turns the heading. The rig moves per physics step and a frame may run
 * none, so tests of a single update line the two up first. Fields are changed after align(), whose
 * own frames would otherwise act on them.
 */
#include "game/flight/Dummy.h"

#include "tests/game/flight/OrbitRig.h"
#include "tests/support/GameFixture.h"

#include <cmath>

namespace kestrel {
namespace {

using namespace engine;

class DummyTest : public testing::GameTest {
protected:
    testing::OrbitRig<Dummy> rig() { return testing::buildRig<Dummy>(Vec3(-5.0f, 0.0f, 5.0f)); }
    /// Lines frames up so that the next one runs exactly one physics step.
    void align() { testing::alignToSteps(engine()); }
};

TEST_F(DummyTest, CreationChangesNothing) {
    engine().input().setMultiTouchEnabled(false);
    auto r = rig();
    EXPECT_EQ(r.rig->_angle, 1.5f);
    EXPECT_EQ(r.rig->_centre, Vec3(0.0f));
    EXPECT_FALSE(Input::multiTouchEnabled());
}

TEST_F(DummyTest, TheOrbitAngleStaysBetweenOneAndTwo) {
    auto r = rig();
    const float rows[][2] = {{0.0f, 1.0f}, {1.5f, 1.5f}, {3.0f, 2.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        align();
        r.rig->_angle = row[0];
        frames(1);
        EXPECT_EQ(r.rig->_angle, row[1]);
    }
}

TEST_F(DummyTest, HeadingAndLookCatchUpAtTwentyFiveTimesTheStepTime) {
    auto r = rig();
    r.rig->Radius = 2.0f;
    seconds(1.0f);
    const Vec3 centre(-5.0f, 2.0f, 5.0f);
    // At angle 1.5 and radius 2 the offset is about (0, 0.14, -2.0), so the pivot sits nearly
    // level with the target.
    const Vec3 rest = centre + 2.0f * Vec3(0.0f, std::cos(1.5f), -std::sin(1.5f));
    EXPECT_TRUE(math::approxEqual(r.pivot->transform().position(), rest, 1e-4f));
    EXPECT_LT(math::angle(r.pivot->transform().forward(), centre - rest), 0.1f);

    align();
    r.rig->roty = 90.0f;
    frames(1);
    // One step of 0.02 s times 25 closes half the gap, so 90 gives 45.
    EXPECT_NEAR(r.root->transform().eulerAngles().y, 45.0f, 0.05f);
}

TEST_F(DummyTest, ADragTurnsTheHeading) {
    auto r = rig();
    Vec2 at(600.0f, 300.0f);
    engine().input().touchDown(3, at);
    frames(1);
    int steps = 0;
    for (int i = 0; i < 10; ++i) {
        at.x -= 6.0f;
        engine().input().touchMove(3, at);
        frames(1);
        // The drag is added per physics step, not per frame, so the expected turn needs the steps
        // that really ran.
        steps += engine().physicsStepsLastFrame();
    }
    EXPECT_GT(steps, 0);
    EXPECT_NEAR(r.rig->roty, -6.0f * 0.15f * float(steps), 1e-3f);
}

}  // namespace
}  // namespace kestrel
