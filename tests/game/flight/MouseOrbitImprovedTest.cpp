/*
 * Checks the angle clamp of an orbit camera, the state its first frame leaves behind, and that the
 * battle scene holds no such camera. The first-frame test depends on order: the finger goes down a
 * frame early, then moves, and the camera is created before the frame that delivers the move.
 * Sensitivity and the rotation flag are statics, so each row sets them anew.
 */
#include "game/flight/MouseOrbitImproved.h"

#include "game/player/Checkslidervalue.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class MouseOrbitImprovedTest : public testing::GameTest {};

TEST_F(MouseOrbitImprovedTest, ClampAngleWrapsOneTurnThenClamps) {
    struct Row {
        float angle, min, max, result;
    };
    // At most one turn is added or taken off before the clamp: 370 becomes 10, -400 becomes -40
    // and then -20, while 720 only comes down to 360.
    const Row rows[] = {
        {50.0f, -20.0f, 80.0f, 50.0f},  {100.0f, -20.0f, 80.0f, 80.0f},    {-30.0f, -20.0f, 80.0f, -20.0f},
        {370.0f, -20.0f, 80.0f, 10.0f}, {-370.0f, -20.0f, 80.0f, -10.0f},  {-400.0f, -20.0f, 80.0f, -20.0f},
        {720.0f, 0.0f, 360.0f, 360.0f}, {-720.0f, -360.0f, 0.0f, -360.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(row.angle, row.min, row.max), row.result);
    }
}

TEST_F(MouseOrbitImprovedTest, StartReadsOneDragPassAndResetsTheSensitivity) {
    struct Row {
        const char* name;
        bool withTarget;
        float x, y;
    };
    // Pose yaw 30, pitch 10; a drag of (40, 20) px at fov 30 and index 8 (1.0 a pixel).
    const Row rows[] = {{"with a target", true, 50.0f, 0.0f}, {"without a target", false, 30.0f, 10.0f}};
    int finger = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both statics start at values that must change: the index has to end at 5 and the flag at
        // false.
        Checkslidervalue::Sensitivityvalue = 8;
        MouseOrbitImproved::isRotatenow = true;
        Vec2 at(600.0f, 300.0f);
        engine().input().touchDown(finger, at);
        frames(1);
        engine().input().touchMove(finger, at + Vec2(40.0f, 20.0f));

        GameObject* g = GameObject::create("Menucamera");
        g->transform().setRotation(math::euler(10.0f, 30.0f, 0.0f));
        g->addComponent<Camera>()->fieldOfView = 30.0f;
        auto* orbit = g->addComponent<MouseOrbitImproved>();
        EXPECT_EQ(MouseOrbitImproved::Obj, orbit);
        // Set to true before the first frame, so that finding them false afterwards proves they
        // were cleared.
        orbit->IsTutorial = true;
        orbit->IsRestrictCamera = true;
        if (row.withTarget) orbit->target = GameObject::create("Menutarget");
        frames(1);  // Start, in the frame the finger moved

        // At a view of 30 a pixel counts half: 30 + 40 * 0.5 = 50 and 10 - 20 * 0.5 = 0. Without a
        // target the drag is not applied and the pose angles remain.
        EXPECT_NEAR(orbit->x, row.x, 1e-3f);
        EXPECT_NEAR(orbit->y, row.y, 1e-3f);
        EXPECT_FALSE(orbit->IsTutorial);
        EXPECT_FALSE(orbit->IsRestrictCamera);
        EXPECT_FALSE(MouseOrbitImproved::isRotatenow);
        EXPECT_EQ(orbit->distanceMin, 0.0f);
        EXPECT_EQ(orbit->distanceMax, 0.0f);
        EXPECT_EQ(orbit->Speedofcam, 0.0f);
        EXPECT_EQ(Checkslidervalue::Sensitivityvalue, 5);
        // The finger is lifted and the camera destroyed, with two frames to take effect, before
        // the next row starts with a new finger number.
        engine().input().touchUp(finger, at);
        GameObject::destroy(g);
        frames(2);
        ++finger;
    }
}

TEST_F(MouseOrbitImprovedTest, TheBattleSceneHasNone) {
    Checkslidervalue::Sensitivityvalue = 3;
    enter("Mainscene");
    frames(2);
    EXPECT_EQ(GameObject::findObjectOfType<MouseOrbitImproved>(), nullptr);
    // The pointer is static, so this also shows that none is left over from a camera created
    // elsewhere.
    EXPECT_EQ(MouseOrbitImproved::Obj, nullptr);
}

}  // namespace
}  // namespace kestrel
