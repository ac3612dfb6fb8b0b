/*
 * Exercises an orbit rig that publishes itself in a static pointer, keeps its pivot on a circle
 * round the target and follows touch. Expected positions are worked out from the angle and radius,
 * expected turns from pixels and physics steps. Tests of a single update align frames before they
 * change a field, so that exactly one step acts on it.
 */
#include "game/flight/Flycamcontroller.h"

#include "tests/game/flight/OrbitRig.h"
#include "tests/support/GameFixture.h"

#include <cmath>

namespace kestrel {
namespace {

using namespace engine;

class FlycamcontrollerTest : public testing::GameTest {
protected:
    testing::OrbitRig<Flycamcontroller> rig() { return testing::buildRig<Flycamcontroller>(Vec3(5.0f, 0.0f, 5.0f)); }
    /// Lines frames up so that the next one runs exactly one physics step.
    void align() { testing::alignToSteps(engine()); }
};

TEST_F(FlycamcontrollerTest, CreationPublishesItAndLooksDownOnTheTarget) {
    // Switched off first, so that the check below proves creation turns it on.
    engine().input().setMultiTouchEnabled(false);
    auto r = rig();
    EXPECT_EQ(Flycamcontroller::Obj, r.rig);
    EXPECT_EQ(r.rig->_angle, 0.5f);
    // The root at (5, 0, 5) plus the target's local offset of 2 upwards.
    EXPECT_EQ(r.rig->_centre, Vec3(5.0f, 2.0f, 5.0f));
    EXPECT_TRUE(Input::multiTouchEnabled());
}

TEST_F(FlycamcontrollerTest, ThePivotCirclesAtTheRadiusAndFacesTheTarget) {
    auto r = rig();
    r.rig->Radius = 4.0f;
    seconds(1.0f);
    const Vec3 centre(5.0f, 2.0f, 5.0f);
    // At angle 0.5 and radius 4 the offset is about (0, 3.51, -1.92): more above the target than
    // behind it.
    const Vec3 expected = centre + 4.0f * Vec3(0.0f, std::cos(0.5f), -std::sin(0.5f));
    EXPECT_TRUE(math::approxEqual(r.pivot->transform().position(), expected, 1e-4f));
    EXPECT_LT(math::angle(r.pivot->transform().forward(), centre - expected), 0.1f);
}

TEST_F(FlycamcontrollerTest, TheOrbitAngleStaysBetweenZeroAnd215) {
    auto r = rig();
    const float rows[][2] = {{-1.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 2.15f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        align();
        r.rig->_angle = row[0];
        frames(1);
        EXPECT_EQ(r.rig->_angle, row[1]);
    }
}

TEST_F(FlycamcontrollerTest, TheHeadingTurnRateScalesWithTheFieldOfView) {
    struct Row {
        float fov;
        float yaw;  // after one step towards 90
    };
    for (const Row& row : {Row{60.0f, 36.0f}, Row{30.0f, 18.0f}}) {
        SCOPED_TRACE(row.fov);
        auto r = rig();
        r.camera->fieldOfView = row.fov;
        align();
        r.rig->roty = 90.0f;
        frames(1);
        // One step closes 0.4 of the gap at a view of 60 and 0.2 at 30, hence 90 * 0.4 = 36 and 90
        // * 0.2 = 18.
        EXPECT_NEAR(r.root->transform().eulerAngles().y, row.yaw, 0.05f);
        // Target, pivot and camera are children of the root and go with it. The extra frame lets
        // the removal finish before the next row builds its rig.
        GameObject::destroy(r.root);
        frames(1);
    }
}

TEST_F(FlycamcontrollerTest, ADragTurnsTheHeadingAndTiltsTheOrbit) {
    auto r = rig();
    Vec2 at(600.0f, 300.0f);
    engine().input().touchDown(1, at);
    frames(1);
    int steps = 0;
    for (int i = 0; i < 10; ++i) {
        at += Vec2(8.0f, -3.0f);
        engine().input().touchMove(1, at);
        frames(1);
        steps += engine().physicsStepsLastFrame();
    }
    EXPECT_GT(steps, 0);
    EXPECT_NEAR(r.rig->roty, 8.0f * 0.15f * float(steps), 1e-3f);
    // Each step tilts by 3 * 0.02 * 0.15 = 0.009, so eight steps would bring 0.5 to 0.428, well
    // inside the limits of 0 and 2.15.
    EXPECT_NEAR(r.rig->_angle, 0.5f - 3.0f * 0.02f * 0.15f * float(steps), 1e-4f);
}

}  // namespace
}  // namespace kestrel
