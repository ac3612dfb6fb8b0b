/*
 * Pins down the orbit camera: which touches, mouse moves and stick pushes turn it and by how much,
 * and where it comes to rest on foot, in the air, near walls and in the battle scene. Input
 * changes once a frame but the view turns once a physics step, so tests count the steps that ran
 * and work out the expected angle from them, or align to the step clock where a single step
 * matters. Tests of start-up values build a second rig after setting the flags it starts from; the
 * CamfollowSceneTest cases load Mainscene and read Camfollow::Obj.
 */
#include "game/flight/Camfollow.h"

#include "app/App.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Checkslidervalue.h"
#include "game/player/Playercontrol.h"
#include "game/player/Virtualjoystick.h"
#include "tests/game/flight/OrbitRig.h"
#include "tests/support/PlayerFixture.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

class CamfollowTest : public testing::PlayerTest {
protected:
    Camfollow& follow() { return *player()._Camfollowref; }
    Rect stickRect() { return screenRect(UIcontrol::Obj->Playercontroljoystickref->Bgimage->rect()); }

    /// Moves a finger by `step` every frame for `count` frames; gives the number of physics steps
    /// that saw the movement (touch data changes once a frame, steps run 0 or 1 times in one).
    int drag(int finger, Vec2& at, Vec2 step, int count) {
        // Steps are counted instead of assumed: at 60 frames a second and 0.02 s a step, 12 frames
        // hold about 10 steps.
        int steps = 0;
        for (int i = 0; i < count; ++i) {
            // `at` is the caller's own variable, so a later drag or touchUp carries on from where
            // the finger really is.
            at += step;
            engine().input().touchMove(finger, at);
            frames(1);
            steps += engine().physicsStepsLastFrame();
        }
        return steps;
    }

    /// A rig of its own next to the player, started under the player's current flags.
    testing::OrbitRig<Camfollow> freshRig() {
        // Stands 30 units aside so that it does not share a place with the player's own rig. The
        // caller destroys `root` when done, and must set any player flags or sensitivity before
        // calling.
        auto r = testing::buildRig<Camfollow>(start + Vec3(30.0f, 0.0f, 0.0f));
        frames(1);  // its Start
        return r;
    }
};

TEST_F(CamfollowTest, OnlyDragsAwayFromTheJoystickTurnTheView) {
    struct Row {
        const char* where;
        Vec2 start;
        bool turns;
    };
    const Row rows[] = {
        {"on the on-foot joystick", stickRect().center(), false},
        {"on open screen", Vec2(900.0f, 420.0f), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        // The rig keeps its angles from row to row, so each row measures from its own baseline.
        const float roty = follow().roty;
        const float angle = follow()._angle;
        Vec2 at = row.start;
        engine().input().touchDown(1, at);
        frames(1);
        const int steps = drag(1, at, Vec2(5.0f, 2.0f), 12);
        // Without a step no row could turn the view, and the joystick row would pass without
        // showing anything.
        ASSERT_GT(steps, 0);
        // Per step: heading 0.15 degrees a pixel across; tilt pixels up x step time x 0.15.
        const float turn = row.turns ? 5.0f * 0.15f * float(steps) : 0.0f;
        // For 10 steps that makes 5 x 0.15 x 10 = 7.5 degrees of heading and 2 x 0.02 x 0.15 x 10
        // = 0.06 of tilt.
        const float tilt = row.turns ? 2.0f * 0.02f * 0.15f * float(steps) : 0.0f;
        EXPECT_NEAR(follow().roty - roty, turn, 1e-3f);
        EXPECT_NEAR(follow()._angle - angle, tilt, 1e-4f);
        engine().input().touchUp(1, at);
        // Two frames last 0.033 s, longer than one step, so the rig has run without the finger
        // before the next row takes its baseline.
        frames(2);
    }
}

TEST_F(CamfollowTest, MouseLooksTurnTheViewAsTheSameTouchDragDoes) {
    using Feed = std::function<void(InputState&, Vec2 at)>;
    // The rows share one loop and differ in the events they feed, so each device is held to the
    // same expected turn for the same (5, 2) movement.
    struct Row {
        const char* how;
        Feed begin;  // fed, then one frame runs
        Feed step;   // each frame, after the pointer moved on by (5, 2)
        Feed end;
        bool turns;
    };
    const Vec2 open(900.0f, 420.0f);
    const std::vector<Row> rows = {
        {"touch drag", [](InputState& in, Vec2 at) { in.touchDown(1, at); },
         [](InputState& in, Vec2 at) { in.touchMove(1, at); }, [](InputState& in, Vec2 at) { in.touchUp(1, at); },
         true},
        {"right-button drag",
         [](InputState& in, Vec2 at) {
             // The pointer is moved before the button goes down, so the press lands on open screen
             // and not wherever the pointer was last.
             in.mouseMove(at);
             in.mouseButton(1, true);
         },
         [](InputState& in, Vec2 at) {
             in.mouseMove(at);
             in.mouseLook(Vec2(5.0f, 2.0f));
         },
         [](InputState& in, Vec2) { in.mouseButton(1, false); }, true},
        {"captured mouse", [](InputState& in, Vec2) { in.setMouseCaptured(true); },
         [](InputState& in, Vec2) { in.mouseLook(Vec2(5.0f, 2.0f)); },
         [](InputState& in, Vec2) { in.setMouseCaptured(false); }, true},
        {"plain mouse movement", [](InputState& in, Vec2 at) { in.mouseMove(at); },
         [](InputState& in, Vec2 at) {
             // The same position and look movement as in the right-button drag, but with no button
             // held and no capture: those two are what let a look through.
             in.mouseMove(at);
             in.mouseLook(Vec2(5.0f, 2.0f));
         },
         [](InputState&, Vec2) {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        const float roty = follow().roty;
        const float angle = follow()._angle;
        Vec2 at = open;
        row.begin(engine().input(), at);
        frames(1);
        int steps = 0;
        for (int i = 0; i < 12; ++i) {
            at += Vec2(5.0f, 2.0f);
            row.step(engine().input(), at);
            frames(1);
            steps += engine().physicsStepsLastFrame();
        }
        ASSERT_GT(steps, 0);
        const float turn = row.turns ? 5.0f * 0.15f * float(steps) : 0.0f;
        // RotateSpeed is written out here and left out of the touch test above; both formulas hold
        // together while it is 1.
        const float tilt = row.turns ? follow().RotateSpeed * 2.0f * 0.02f * 0.15f * float(steps) : 0.0f;
        EXPECT_NEAR(follow().roty - roty, turn, 1e-3f);
        EXPECT_NEAR(follow()._angle - angle, tilt, 1e-4f);
        row.end(engine().input(), at);
        frames(2);
    }
}

TEST_F(CamfollowTest, TheRightButtonNeverPressesAHudButton) {
    Button* fire = UIcontrol::Obj->Shootbutton->getComponent<Button>();
    ASSERT_TRUE(fire->isActiveAndEnabled());
    // The press is aimed at the fire button itself, the one place where the two mouse buttons must
    // act differently.
    const Vec2 at = screenRect(*UIcontrol::Obj->Shootbutton->getComponent<RectTransform>()).center();
    struct Row {
        const char* button;
        int index;
        bool presses;
    };
    const Row rows[] = {{"left", 0, true}, {"right", 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        const float roty = follow().roty;
        engine().input().mouseMove(at);
        engine().input().mouseButton(row.index, true);
        frames(1);
        // A drag of six pixels, one a frame, over about 0.1 s: enough for several physics steps to
        // pick up the look.
        for (int i = 0; i < 6; ++i) {
            engine().input().mouseMove(at + Vec2(float(i + 1), 0.0f));
            engine().input().mouseLook(Vec2(1.0f, 0.0f));
            frames(1);
        }
        EXPECT_EQ(fire->pressed(), row.presses);
        EXPECT_EQ(UIcontrol::Enableshoot, row.presses);
        if (!row.presses) {
            EXPECT_GT(follow().roty, roty) << "the right drag looks instead";
        }
        engine().input().mouseButton(row.index, false);
        frames(2);
        // Enableshoot is static, so it has to be off again after the release or the next row would
        // start with the gun firing.
        EXPECT_FALSE(UIcontrol::Enableshoot);
    }
}

TEST_F(CamfollowTest, TheRightStickLooksPastItsDeadZoneAtTheLookSensitivity) {
    struct Row {
        const char* push;
        Vec2 stick;
        float sensitivity;
        Vec2 counts;  // the share of a full push that remains past the dead zone of 0.2
    };
    // What remains is rescaled to a full range: a push of 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5,
    // and a full push still gives 1. At 0.15 and -0.1 both axes lie inside the zone and give
    // nothing.
    const Row rows[] = {
        {"inside the dead zone", {0.15f, -0.1f}, 1.0f, {0.0f, 0.0f}},
        {"full right", {1.0f, 0.0f}, 1.0f, {1.0f, 0.0f}},
        {"part way left", {-0.6f, 0.0f}, 1.0f, {-0.5f, 0.0f}},
        {"part way up, double sensitivity", {0.0f, 0.6f}, 2.0f, {0.0f, 0.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.push);
        follow().Assignsensitivityvalue = row.sensitivity;
        const float roty = follow().roty;
        const float angle = follow()._angle;
        engine().input().setGamepadAxis(GamepadAxis::RightX, row.stick.x);
        engine().input().setGamepadAxis(GamepadAxis::RightY, row.stick.y);
        int steps = 0;
        for (int i = 0; i < 6; ++i) {
            frames(1);
            steps += engine().physicsStepsLastFrame();
        }
        ASSERT_GT(steps, 0);
        // Per step: 900 pixels a second of drag at full push, times the step time and the sensitivity.
        const Vec2 pixels = row.counts * (900.0f * 0.02f * row.sensitivity);
        // A full push at sensitivity 1 is 900 x 0.02 = 18 pixels a step, or 2.7 degrees of
        // heading. Half a push at sensitivity 2 also makes 18 pixels, which tilts by 18 x 0.02 x
        // 0.15 = 0.054 a step times RotateSpeed.
        EXPECT_NEAR(follow().roty - roty, pixels.x * 0.15f * float(steps), 1e-3f);
        EXPECT_NEAR(follow()._angle - angle, follow().RotateSpeed * pixels.y * 0.02f * 0.15f * float(steps), 1e-4f);
        engine().input().setGamepadAxis(GamepadAxis::RightX, 0.0f);
        engine().input().setGamepadAxis(GamepadAxis::RightY, 0.0f);
        frames(1);
    }
    // The rig was written to directly, so the ordinary sensitivity is put back by hand.
    follow().Assignsensitivityvalue = 1.0f;
}

TEST_F(CamfollowTest, TabCapturesTheMouseAndEscapePauseOrFocusLossLetItGo) {
    struct Row {
        const char* release;
        std::function<void(InputState&)> act;
        bool paused;  // the pause panel is up afterwards
    };
    // Two ways out leave the battle running and two raise the pause panel; the checks on the panel
    // and on the time scale tell them apart.
    const std::vector<Row> rows = {
        {"Tab again", [](InputState& in) { in.tapKey(KeyCode::Tab); }, false},
        {"Escape", [](InputState& in) { in.tapKey(KeyCode::Escape); }, false},
        {"the pause panel", [](InputState&) { UIcontrol::Obj->Showpauseset(); }, true},
        {"the window losing the focus", [](InputState&) { app::windowFocusLost(); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.release);
        engine().input().tapKey(KeyCode::Tab);
        frames(2);
        EXPECT_TRUE(Input::mouseCaptured());
        row.act(engine().input());
        frames(2);
        EXPECT_FALSE(Input::mouseCaptured());
        EXPECT_EQ(UIcontrol::Obj->Pauseset->activeInHierarchy(), row.paused);
        EXPECT_EQ(Time::timeScale(), row.paused ? 0.0f : 1.0f);

        // Nothing captures it behind the pause panel: it needs the cursor.
        engine().input().tapKey(KeyCode::Tab);
        frames(2);
        // Only the paused rows are held to this. In the others the second Tab captures the mouse
        // again, as it should with the battle running.
        EXPECT_FALSE(Input::mouseCaptured() && row.paused);
        // Clears the capture that second Tab may have made; otherwise the Tab that opens the next
        // row would release the mouse instead of capturing it.
        Input::setMouseCaptured(false);
        UIcontrol::Obj->Hidepauseset();
        frames(1);
    }

    // Tab typed while a text field is being edited stays the field's.
    Input::setTextInputActive(true);
    engine().input().tapKey(KeyCode::Tab);
    frames(2);
    EXPECT_FALSE(Input::mouseCaptured());
    // The flag is global, and a Tab pressed while it is set does not capture the mouse.
    Input::setTextInputActive(false);

    // The rig going (the battle left) lets the mouse go for the menus.
    auto r = freshRig();
    // The capture is set straight through Input, and the player's own rig stays alive, so the
    // release has to come from destroying this one.
    Input::setMouseCaptured(true);
    GameObject::destroy(r.root);
    frames(1);
    EXPECT_FALSE(Input::mouseCaptured());
}

TEST_F(CamfollowTest, AFingerThatSlidesOffTheJoystickStaysExcludedUntilATouchEnds) {
    const float roty = follow().roty;
    Vec2 at = stickRect().center();
    engine().input().touchDown(1, at);
    frames(1);
    drag(1, at, Vec2(40.0f, 0.0f), 10);  // 400 px to the right: well off the stick
    // Makes sure the finger really left the stick; otherwise the still view below would only
    // repeat the plain joystick case.
    ASSERT_FALSE(orbitrig::onJoystick(*UIcontrol::Obj->eventSystem, at));
    // Reads 0 while the finger is excluded, although its id is 1, and -1 once no touch is.
    EXPECT_EQ(follow().Ignorevalue, 0);
    EXPECT_EQ(follow().roty, roty);

    // A tap elsewhere ends a touch, which frees the first finger; the up frame runs a step.
    testing::alignToSteps(engine());
    engine().input().touchDown(2, Vec2(1000.0f, 500.0f));
    frames(1);
    // The lift shows only in the frame it happens in; a frame without a physics step would pass
    // before the rig could see it.
    engine().input().touchUp(2, Vec2(1000.0f, 500.0f));
    frames(1);
    EXPECT_EQ(follow().Ignorevalue, -1);
    // Being freed must not make the view jump by the 400 pixels covered while excluded; only
    // movement from here on counts.
    EXPECT_EQ(follow().roty, roty);
    const int steps = drag(1, at, Vec2(10.0f, 0.0f), 10);
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(follow().roty - roty, 10.0f * 0.15f * float(steps), 1e-3f);
}

TEST_F(CamfollowTest, RadiusAndLowestAngleFollowTheLandingStage) {
    struct Row {
        const char* stage;
        bool landed;
        bool flying;
        float radius;
        float lowest;
    };
    const Row rows[] = {
        {"landed", true, true, 1.0f, 1.0f},
        {"gliding", false, true, 3.0f, 0.25f},
        {"on the transport", false, false, 20.0f, 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        // Set before the rig is built, because its starting angle and the camera's far plane
        // depend on the stage.
        player().IsIntrofinished = row.landed;
        player().IsStartintro = row.flying;
        auto r = freshRig();
        // Before landing it starts looking down from high up, and sees far.
        EXPECT_EQ(r.rig->_angle, row.landed ? 1.5f : 0.5f);
        EXPECT_EQ(r.camera->farClipPlane, row.landed ? 1000.0f : 3000.0f);
        // Both values start away from their goals in every row: the radius has to shrink from 5 to
        // 1 or 3, or grow to 20, and an angle of 0 lies below both lower limits.
        r.rig->Radius = 5.0f;
        r.rig->_angle = 0.0f;
        // The radius eases towards its goal, so it gets time to arrive and is compared with a
        // tolerance; the angle is clamped and compared exactly.
        seconds(4.0f);
        EXPECT_NEAR(r.rig->Radius, row.radius, 0.01f);
        EXPECT_EQ(r.rig->_angle, row.lowest);
        EXPECT_NEAR(math::distance(r.pivot->transform().position(), r.target->transform().position()), r.rig->Radius,
                    1e-3f);
        testing::alignToSteps(engine());
        // Beyond the upper limit. One aligned step is enough, as the clamp acts at once and does
        // not ease.
        r.rig->_angle = 3.0f;
        frames(1);
        EXPECT_EQ(r.rig->_angle, Camfollow::kMaxAngle);
        GameObject::destroy(r.root);
        frames(1);
    }
    // Back to the landed state the fixture provides.
    player().IsIntrofinished = true;
    player().IsStartintro = true;
}

// Where a world point shows on the 16:9 screen: -1 to 1 across and up inside the frame, and
// whether it is in front of the camera at all.
struct OnScreen {
    Vec2 at;
    bool ahead;
    bool inFrame() const { return ahead && std::abs(at.x) < 1.0f && std::abs(at.y) < 1.0f; }
};
OnScreen project(const Camera& camera, Vec3 world) {
    const Transform& view = camera.transform();
    // Undoing the camera's rotation puts the point into the camera's own axes: x to the right, y
    // up, z ahead.
    const Vec3 local = math::rotate(math::inverse(view.rotation()), world - view.position());
    // Half the frame's height at distance 1. For 60 degrees that is tan 30 = 0.577, and the half
    // width is 0.577 x 16 / 9 = 1.026.
    const float up = std::tan(math::kDeg2Rad * camera.fieldOfView * 0.5f);
    const float across = up * 16.0f / 9.0f;
    // Returns before the divisions: at z = 0 they have no result, and behind the camera they would
    // mirror the point into the frame.
    if (local.z <= 0.0f) return {Vec2(0.0f), false};
    return {Vec2(local.x / (local.z * across), local.y / (local.z * up)), true};
}

TEST_F(CamfollowTest, OnFootTheBodyStaysInFrameAtEveryTiltAndTheRestShowsTheHorizon) {
    seconds(4.0f);  // the camera target finishes easing into its on-foot place
    Camfollow& rig = follow();
    const Camera& camera = *rig._cameraobj;
    Animator& anim = *player()._Anim;
    struct Row {
        const char* tilt;
        float angle;  // 0 for the rest the landing left
    };
    // The rest row has to come first, since the rig keeps an angle once a later row has set it.
    const Row rows[] = {{"at rest", 0.0f}, {"level", 1.5708f}, {"looking up", 1.9f}, {"looking up fully", 2.15f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tilt);
        if (row.angle > 0.0f) rig._angle = row.angle;
        seconds(2.0f);
        // How much fits in the frame depends on the field of view, so the bones are judged at the
        // on-foot 60 degrees only.
        ASSERT_NEAR(camera.fieldOfView, 60.0f, 0.01f);
        for (HumanBone bone : {HumanBone::Head, HumanBone::Spine, HumanBone::Hips}) {
            const OnScreen shown = project(camera, anim.getBoneTransform(bone)->position());
            EXPECT_TRUE(shown.inFrame()) << "bone " << int(bone) << " at " << shown.at.x << ", " << shown.at.y;
        }
        if (row.angle == 0.0f) {
            // The level line straight ahead, far off, is inside the frame: above the crosshair.
            Vec3 ahead = camera.transform().forward();
            // Dropping the vertical part leaves the level direction, whatever the camera's tilt.
            ahead.y = 0.0f;
            const OnScreen horizon = project(camera, camera.transform().position() + math::normalized(ahead) * 1000.0f);
            EXPECT_TRUE(horizon.inFrame()) << "horizon at " << horizon.at.y;
            // Above the middle of the screen, so at rest the camera looks slightly down.
            EXPECT_GT(horizon.at.y, 0.0f);
        }
    }
}

TEST_F(CamfollowTest, TheCameraStaysOutOfWallsRoofsAndTheFloor) {
    seconds(4.0f);
    Camfollow& rig = follow();
    const Transform& body = player().transform();
    // Copies taken before anything moves: the walls are placed from this spot and facing, and the
    // player is brought back here after each row.
    const Vec3 feet = body.position();
    const Vec3 right = body.right(), back = -body.forward();
    struct Wall {
        Vec3 centre;  // from the feet
        Vec3 size;    // along right, up and back
    };
    struct Row {
        const char* where;
        std::vector<Wall> walls;
        float angle;
        bool walkBack = false;
    };
    // A wall's near face lies half its thickness closer than its centre: 1.2 - 0.2 = 1.0 behind in
    // the first row, 0.65 - 0.2 = 0.45 to the right in the second. The low roof's underside is at
    // 2.6 - 0.15 = 2.45, and the wall walked into starts 2.3 behind.
    const Row rows[] = {
        {"a wall a metre behind", {{Vec3(0.0f, 2.0f, 1.2f), Vec3(8.0f, 4.0f, 0.4f)}}, 1.3f},
        {"a wall at the right shoulder", {{Vec3(0.65f, 2.0f, 0.0f), Vec3(0.4f, 4.0f, 8.0f)}}, 1.3f},
        {"in a corner",
         {{Vec3(0.0f, 2.0f, 0.8f), Vec3(8.0f, 4.0f, 0.4f)}, {Vec3(0.65f, 2.0f, 0.0f), Vec3(0.4f, 4.0f, 8.0f)}},
         1.3f},
        {"under a low roof", {{Vec3(0.0f, 2.6f, 0.0f), Vec3(8.0f, 0.3f, 8.0f)}}, 1.0f},
        {"looking up, low over the floor", {}, 2.15f},
        {"walking back into a wall", {{Vec3(0.0f, 2.0f, 2.5f), Vec3(8.0f, 4.0f, 0.4f)}}, 1.3f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        std::vector<GameObject*> built;
        for (const Wall& w : row.walls) {
            GameObject* g = GameObject::create("Testwall");
            // Turned with the body, so that right, up and back hold for the box's sides as well as
            // for its centre.
            g->transform().setPositionAndRotation(
                feet + right * w.centre.x + math::kUp * w.centre.y + back * w.centre.z, body.rotation());
            g->addComponent<BoxCollider>(w.size);
            built.push_back(g);
        }
        rig._angle = row.angle;
        if (row.walkBack) engine().input().pressKey(KeyCode::S);
        // Every frame, not only once settled: the camera never passes through on its way in.
        for (int i = 0; i < 90; ++i) {
            frames(1);
            const Vec3 camera = rig._cameraobj->transform().position();
            // Taken anew every frame, because the body moves in the row that walks back.
            const Vec3 axis = body.position() + math::kUp * 1.5f;
            // All layers but 8 and 11. The player's own body is on 8, and the line below starts
            // inside it.
            constexpr int kSolid = ~((1 << 8) | (1 << 11));
            ASSERT_TRUE(Physics::overlapSphere(camera, 0.1f, kSolid, QueryTriggerInteraction::Ignore).empty())
                << "frame " << i << ": the camera is in something";
            // The sphere alone would accept a camera that had come out on the far side of a wall;
            // the line from the player rules that out.
            ASSERT_FALSE(Physics::linecast(axis, camera, kSolid, QueryTriggerInteraction::Ignore))
                << "frame " << i << ": something stands between the player and the camera";
        }
        if (row.walkBack) {
            engine().input().releaseKey(KeyCode::S);
            // Shows that the row tested a moving player and not one that stood still.
            EXPECT_GT(math::horizontalDistance(body.position(), feet), 1.0f) << "the player walked back";
        }
        for (GameObject* g : built) GameObject::destroy(g);
        rig._angle = 1.3f;
        teleport(feet);
        // Time for the camera to settle in the open before the next row's walls go up around it.
        seconds(1.0f);
    }
}

TEST_F(CamfollowTest, SensitivitySetsHowFastThePivotCatchesUpWithItsTarget) {
    struct Row {
        int index;
        float value;
    };
    // Index 5 is the neutral 1.0, and an index past 10 gives the same value as 10.
    const Row rows[] = {{0, 0.3f}, {5, 1.0f}, {10, 2.0f}, {14, 2.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        Checkslidervalue::Sensitivityvalue = row.index;
        auto r = freshRig();
        EXPECT_EQ(r.rig->Assignsensitivityvalue, row.value);
        seconds(1.0f);
        // Knock the pivot 30 degrees off its target: one step takes back the share
        // step time x sensitivity x 25 (fov 60) of it.
        Transform& pivot = r.pivot->transform();
        // The rotation that looks straight at the target; the knock and the remaining angle are
        // both measured from it.
        const Quat look = math::lookRotation(r.target->transform().position() - pivot.position());
        testing::alignToSteps(engine());
        pivot.setRotation(look * math::angleAxis(30.0f, math::kUp));
        frames(1);
        // At 0.3 the share is 0.02 x 0.3 x 25 = 0.15, which leaves 25.5 of the 30 degrees; at 1.0
        // it is half, leaving 15; at 2.0 it reaches 1 and nothing is left.
        const float share = std::min(1.0f, 0.02f * row.value * 25.0f);
        EXPECT_NEAR(math::angle(pivot.rotation(), look), 30.0f * (1.0f - share), 0.1f);
        GameObject::destroy(r.root);
        frames(1);
    }
}

TEST_F(CamfollowTest, TheHeadingTurnsTheRootAtTwentyTimesTheStepTime) {
    auto r = freshRig();
    testing::alignToSteps(engine());
    r.rig->roty = 90.0f;
    frames(1);
    // One step covers 20 x 0.02 = 0.4 of the way, so the root stands at 36 degrees. Each further
    // step leaves 0.6 of the rest, which is next to nothing after a second.
    EXPECT_NEAR(r.root->transform().eulerAngles().y, 90.0f * 0.4f, 0.05f);
    seconds(1.0f);
    EXPECT_NEAR(r.root->transform().eulerAngles().y, 90.0f, 0.05f);
    // currentangles holds the heading asked for, while the root's rotation eases after it.
    EXPECT_EQ(r.rig->currentangles.y, 90.0f);
}

TEST_F(CamfollowTest, NoOrbitWhileThePlayerIsInAVehicle) {
    seconds(1.0f);
    Camfollow& rig = follow();
    const float heading = player().transform().eulerAngles().y;
    player().Isplayerinvehicle = true;
    rig._angle = 2.0f;
    // 45 degrees off the body's heading, so a running orbit would visibly turn the player within
    // the half second.
    rig.roty = heading + 45.0f;
    seconds(0.5f);
    EXPECT_EQ(rig._angle, 2.0f);
    EXPECT_NEAR(math::deltaAngle(player().transform().eulerAngles().y, heading), 0.0f, 0.05f);
    player().Isplayerinvehicle = false;
}

class CamfollowSceneTest : public testing::GameTest {};

TEST_F(CamfollowSceneTest, AboardThePlayerFacesTheWayTheTransportFlies) {
    struct Row {
        const char* saved;
        float heading;  // the tutorial's transport turns itself to -90; the battle's flies along -X
    };
    const Row rows[] = {{"false", -90.0f}, {"true", -90.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved);
        Prefs::setString(Upgradepage::Tutorialshown, row.saved);
        enter("Mainscene");
        ASSERT_NE(Camfollow::Obj, nullptr);
        ASSERT_NE(Trammovement::Obj, nullptr);
        // Compared through deltaAngle, since a rotation may report the same heading as 270 or as
        // -90.
        EXPECT_NEAR(math::deltaAngle(Trammovement::Obj->transform().eulerAngles().y, row.heading), 0.0f, 1e-3f);
        EXPECT_NEAR(Camfollow::Obj->roty, row.heading, 1e-3f);
        // Turned at once, not swinging round over the first frames.
        EXPECT_NEAR(math::deltaAngle(Playercontrol::Obj->transform().eulerAngles().y, row.heading), 0.0f, 0.05f);
        // The second look a second later shows that nothing turns the player away again after the
        // start.
        seconds(1.0f);
        EXPECT_NEAR(math::deltaAngle(Playercontrol::Obj->transform().eulerAngles().y, row.heading), 0.0f, 0.05f);
    }
}

TEST_F(CamfollowSceneTest, TheBattleRigUsesTheHudAndTheSavedSensitivity) {
    Prefs::setInt(Upgradepage::Sensitivityvalue, 8);
    Checkslidervalue::Sensitivityvalue = 8;
    enter("Mainscene");
    Camfollow* rig = Camfollow::Obj;
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(UIcontrol::Obj, nullptr);
    EXPECT_EQ(rig->_Raycaster.get(), UIcontrol::Obj->eventSystem.get());
    EXPECT_EQ(rig->_playercontrolref.get(), Playercontrol::Obj);
    EXPECT_EQ(rig->Assignsensitivityvalue, 1.35f);
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_EQ(rig->Targetobj->name(), "Cameratarget");
    EXPECT_EQ(rig->Maincameraobj->name(), "Cameraobj");
    EXPECT_EQ(rig->_cameraobj->gameObject().name(), "Maincamera");
}

TEST_F(CamfollowSceneTest, TheSavedSensitivityHoldsFromTheFirstFrameOfTheBattle) {
    // After a restart the index in use is the default again; only the saved key remembers.
    struct Row {
        const char* saved;
        std::optional<int> index;
        float value;
    };
    // The row without a saved key has to run first: the later rows write the key and nothing
    // removes it between them.
    const Row rows[] = {{"nothing", std::nullopt, 1.0f}, {"0", 0, 0.3f}, {"8", 8, 1.35f}, {"10", 10, 2.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved);
        if (row.index) Prefs::setInt(Upgradepage::Sensitivityvalue, *row.index);
        // Stands in for the restart: with the live index back at its default, the expected value
        // can only come from the saved key.
        Checkslidervalue::Sensitivityvalue = Upgradepage::kInitialSensitivity;
        enter("Mainscene");
        ASSERT_NE(Camfollow::Obj, nullptr);
        EXPECT_EQ(Checkslidervalue::Sensitivityvalue, row.index.value_or(Upgradepage::kInitialSensitivity));
        EXPECT_EQ(Camfollow::Obj->Assignsensitivityvalue, row.value);
        // The pause panel, never opened so far, shows the same.
        UIcontrol::Obj->Showpauseset();
        // The panel was inactive until now; the frame lets its setting start and place the slider
        // before it is read.
        frames(1);
        auto* setting = GameObject::findObjectOfType<Checkslidervalue>();
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(setting->Slidervalue->value(), float(row.index.value_or(Upgradepage::kInitialSensitivity)));
        UIcontrol::Obj->Hidepauseset();
        EXPECT_FALSE(Prefs::hasKey(Upgradepage::Sensitivityvalue) && !row.index);  // reading saves nothing
    }
}

TEST_F(CamfollowSceneTest, ASensitivityChangedOnThePausePanelHoldsAtOnce) {
    Prefs::setInt(Upgradepage::Sensitivityvalue, 5);
    enter("Mainscene");
    Camfollow& rig = *Camfollow::Obj;
    ASSERT_EQ(rig.Assignsensitivityvalue, 1.0f);
    UIcontrol::Obj->Showpauseset();
    frames(1);
    // A press at the slider's right end, as a player's finger.
    Slider& slider = *GameObject::findObjectOfType<Checkslidervalue>()->Slidervalue;
    const Rect track = screenRect(*slider.gameObject().getComponent<RectTransform>());
    // One pixel inside the right edge, so the press still lands on the slider while asking for its
    // highest value, index 10.
    const Vec2 end(track.x + track.width - 1.0f, track.center().y);
    engine().input().touchDown(3, end);
    frames(1);
    engine().input().touchUp(3, end);
    frames(1);
    EXPECT_EQ(Prefs::getInt(Upgradepage::Sensitivityvalue), 10);
    EXPECT_EQ(rig.Assignsensitivityvalue, 2.0f);  // in force under the panel already
    UIcontrol::Obj->Hidepauseset();
    // Play resumes for half a second to show that nothing puts the old value back once the panel
    // is gone.
    seconds(0.5f);
    EXPECT_EQ(rig.Assignsensitivityvalue, 2.0f);
}

}  // namespace
}  // namespace kestrel
