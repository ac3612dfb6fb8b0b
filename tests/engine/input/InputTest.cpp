/*
 * Feeds raw touches, mouse, keys, gamepad and text into the engine's InputState and checks what
 * game code then reads through the static Input functions. What is fed waits until the next frame,
 * so the tests feed first, run a frame and then read. Edges such as a press, a release or typed
 * text last one frame. When a press and its release arrive together, touches and mouse buttons
 * show them in two successive frames, so the game sees both.
 */
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

class InputTest : public testing::EngineTest {
protected:
    InputState& in() { return engine().input(); }
};

// Turns the phase into text so that a failed check names it and the step table can hold plain
// strings.
std::string phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

TEST_F(InputTest, TouchPhasesOverFrames) {
    // The steps run in order on one engine without a restart, so each starts from the touches the
    // one before it left.
    struct Step {
        const char* name;
        std::function<void(InputState&)> feed;
        int count;
        const char* phase;  // of touch 0 when count > 0
        Vec2 position;
        Vec2 delta;
    };
    const std::vector<Step> steps = {
        {"down",
         [](InputState& s) {
             s.touchDown(7, {100, 200});
         },
         1,
         "Began",
         {100, 200},
         {0, 0}},
        {"held still", [](InputState&) {}, 1, "Stationary", {100, 200}, {0, 0}},
        {"moved",
         [](InputState& s) {
             // The delta is measured from the last frame's position: 130 - 100 = 30 and 190 - 200
             // = -10.
             s.touchMove(7, {130, 190});
         },
         1,
         "Moved",
         {130, 190},
         {30, -10}},
        {"two moves in a frame add up",
         [](InputState& s) {
             // Both moves count from (130, 190), where the last frame left the finger, so the
             // delta is (20, 10) and not just the last move's (10, 10).
             s.touchMove(7, {140, 190});
             s.touchMove(7, {150, 200});
         },
         1,
         "Moved",
         {150, 200},
         {20, 10}},
        {"still again", [](InputState&) {}, 1, "Stationary", {150, 200}, {0, 0}},
        {"lifted",
         [](InputState& s) {
             // Lifting carries a position of its own, so the final frame can still report
             // movement, here 10 to the right.
             s.touchUp(7, {160, 200});
         },
         1,
         "Ended",
         {160, 200},
         {10, 0}},
        {"gone", [](InputState&) {}, 0, "", {0, 0}, {0, 0}},
        // A tap inside one frame still shows both ends, one frame each.
        {"tap: down and up fed together",
         [](InputState& s) {
             s.touchDown(8, {5, 5});
             s.touchUp(8, {5, 5});
         },
         1,
         "Began",
         {5, 5},
         {0, 0}},
        {"tap: ended next frame", [](InputState&) {}, 1, "Ended", {5, 5}, {0, 0}},
        {"tap: gone", [](InputState&) {}, 0, "", {0, 0}, {0, 0}},
        {"cancelled by the system",
         [](InputState& s) {
             s.touchDown(9, {1, 1});
         },
         1,
         "Began",
         {1, 1},
         {0, 0}},
        {"cancel", [](InputState& s) { s.touchCancel(9); }, 1, "Canceled", {1, 1}, {0, 0}},
        {"cancel: gone", [](InputState&) {}, 0, "", {0, 0}, {0, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Read before feeding, so the check after it shows that feeding alone does not change what
        // is visible.
        const int before = in().touchCount();
        step.feed(in());
        EXPECT_EQ(in().touchCount(), before) << "fed input waits for the next frame";
        frames(1);
        // Ends the test on a mismatch, since the later steps build on this one.
        ASSERT_EQ(Input::touchCount(), step.count);
        if (step.count == 0) continue;
        Touch t = Input::getTouch(0);
        EXPECT_EQ(phaseName(t.phase), step.phase);
        EXPECT_EQ(t.position, step.position);
        EXPECT_EQ(t.deltaPosition, step.delta);
    }
}

TEST_F(InputTest, TouchesKeepTheirOrderAndMultiTouchCanBeSwitchedOff) {
    in().touchDown(1, {10, 10});
    in().touchDown(2, {20, 20});
    frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).fingerId, 2);
    EXPECT_EQ(Input::getTouch(5).phase, TouchPhase::Canceled);  // out of range: a default touch
    in().touchUp(1, {10, 10});
    in().touchUp(2, {20, 20});
    // One frame reports both touches as ended, and the next one drops them.
    frames(2);
    EXPECT_EQ(Input::touchCount(), 0);

    Input::setMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    in().touchDown(3, {30, 30});
    frames(1);
    in().touchDown(4, {40, 40});  // a second finger while the first is down
    frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    in().touchUp(3, {30, 30});
    // Finger 4 is still down here. It must not take over as the single touch once finger 3 is
    // gone.
    frames(2);
    EXPECT_EQ(Input::touchCount(), 0) << "the ignored finger stays ignored after the first lifts";
    // Lifts the ignored finger as well, so that finger 5 arrives with nothing else down and is
    // accepted.
    in().touchUp(4, {40, 40});
    frames(2);
    in().touchDown(5, {50, 50});
    frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 5);
}

TEST_F(InputTest, LeftMouseButtonActsAsTouchZero) {
    const int mouse = InputState::kMouseFingerId;
    in().mouseMove({300, 400});
    frames(1);
    EXPECT_EQ(Input::mousePosition(), Vec2(300, 400));
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is no touch";

    in().mouseButton(0, true);
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, mouse);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);

    in().mouseMove({320, 390});
    frames(1);
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // From (300, 400) to (320, 390), measured like a finger's movement.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(20, -10));

    in().touchDown(0, {10, 10});  // a real finger hides the mouse's stand-in
    frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    in().touchUp(0, {10, 10});
    // The finger takes one frame to end and is gone in the next. The button is still held, so the
    // mouse's touch shows again.
    frames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, mouse);

    in().mouseButton(0, false);
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(Input::touchCount(), 0);

    // The other buttons are plain buttons, and a click fed within one frame keeps both edges.
    in().mouseButton(1, true);
    // The press shows in the first frame and the release is held back to the second; reporting
    // both at once would hide the click from code that checks for one edge at a time.
    in().mouseButton(1, false);
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonUp(1));
    // A button that was never fed reads as not held.
    EXPECT_FALSE(Input::getMouseButton(7));
}

TEST_F(InputTest, AxesCombineKeysAndLeftStick) {
    struct Row {
        const char* name;
        std::vector<KeyCode> keys;
        Vec2 stick;
        float horizontal;
        float vertical;
    };
    // Opposite keys add up to 0, and the stick is limited to the range -1 to 1. Between keys and
    // stick the value further from 0 wins, separately on each axis: with A held and the stick at
    // (0.5, 0.3), horizontal is -1 from the key and vertical is 0.3 from the stick.
    const std::vector<Row> rows = {
        {"nothing", {}, {0, 0}, 0, 0},
        {"D and W", {KeyCode::D, KeyCode::W}, {0, 0}, 1, 1},
        {"arrows left and down", {KeyCode::LeftArrow, KeyCode::DownArrow}, {0, 0}, -1, -1},
        {"A and D cancel", {KeyCode::A, KeyCode::D}, {0, 0}, 0, 0},
        {"stick alone", {}, {0.4f, -0.25f}, 0.4f, -0.25f},
        {"stick fed past its range is clamped", {}, {3.0f, -2.0f}, 1, -1},
        {"key beats a lighter push", {KeyCode::A}, {0.5f, 0.3f}, -1, 0.3f},
        {"stick beats no key", {KeyCode::S}, {-0.7f, 0.2f}, -0.7f, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (KeyCode k : row.keys) in().pressKey(k);
        // Both axes are written in every row, zeros included, so a push from an earlier row cannot
        // leak into this one.
        in().setGamepadAxis(GamepadAxis::LeftX, row.stick.x);
        in().setGamepadAxis(GamepadAxis::LeftY, row.stick.y);
        frames(1);
        EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), row.horizontal);
        EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), row.vertical);
        EXPECT_FLOAT_EQ(Input::getAxis("Unknown"), 0.0f);
        // Releases the keys and lets a frame take that in before the next row presses its own.
        for (KeyCode k : row.keys) in().releaseKey(k);
        frames(1);
    }
}

TEST_F(InputTest, JumpBackKeyAndScreenSize) {
    struct Row {
        const char* name;
        // The flag says pressed or released, so the key and the gamepad button go through the same
        // checks.
        std::function<void(InputState&, bool)> set;
    };
    const std::vector<Row> rows = {
        {"space", [](InputState& s, bool on) { on ? s.pressKey(KeyCode::Space) : s.releaseKey(KeyCode::Space); }},
        {"gamepad south", [](InputState& s, bool on) { s.setGamepadButton(GamepadButton::South, on); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.set(in(), true);
        frames(1);
        EXPECT_TRUE(Input::getButton("Jump"));
        EXPECT_TRUE(Input::getButtonDown("Jump"));
        // In the second frame the button is still held, but its press edge is over.
        frames(1);
        EXPECT_TRUE(Input::getButton("Jump"));
        EXPECT_FALSE(Input::getButtonDown("Jump"));
        row.set(in(), false);
        frames(1);
        EXPECT_FALSE(Input::getButton("Jump"));
        EXPECT_TRUE(Input::getButtonUp("Jump"));
    }

    // A tap needs no separate release: one frame later the key is no longer held.
    in().tapKey(KeyCode::Escape);
    frames(1);
    EXPECT_TRUE(Input::backKeyDown());
    frames(1);
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));

    EXPECT_EQ(Input::screenWidth(), 1280);
    EXPECT_EQ(Input::screenHeight(), 720);
    in().setScreenSize(1920, 1080);
    // The new size waits for the next frame like other input, so the size cannot change in the
    // middle of a frame.
    EXPECT_EQ(Input::screenWidth(), 1280);
    frames(1);
    EXPECT_EQ(Input::screenWidth(), 1920);
    EXPECT_EQ(Input::screenHeight(), 1080);
}

TEST_F(InputTest, TypedTextShowsInTheNextFrameForOneFrame) {
    in().typeText("pl");
    // This letter takes more than one byte in UTF-8, so joining the pieces must keep its bytes
    // whole.
    in().typeText("é");
    EXPECT_EQ(Input::inputString(), "");
    frames(1);
    EXPECT_EQ(Input::inputString(), "plé") << "pieces of one frame join in order";
    frames(1);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, MouseMovementLooksWhileTheRightButtonIsHeldOrTheMouseIsCaptured) {
    struct Row {
        const char* name;
        int button;  // held through the frame, or -1
        bool captured;
        // Either the sum of the frame's two movements, (4, -1) + (3, -2) = (7, -3), or zero when
        // nothing turns looking on.
        Vec2 look;
    };
    const std::vector<Row> rows = {
        {"hovering", -1, false, {0, 0}},
        {"left held", 0, false, {0, 0}},
        {"right held", 1, false, {7, -3}},
        {"captured", -1, true, {7, -3}},
        {"captured and right held: counted once", 1, true, {7, -3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.button >= 0) in().mouseButton(row.button, true);
        in().setMouseCaptured(row.captured);
        in().mouseLook({4, -1});
        in().mouseLook({3, -2});
        frames(1);
        EXPECT_EQ(Input::lookDelta(), row.look);
        frames(1);
        EXPECT_EQ(Input::lookDelta(), Vec2(0, 0)) << "one frame only";
        // Undoes the button and the capture and runs a frame, so the next row starts with neither
        // in effect.
        if (row.button >= 0) in().mouseButton(row.button, false);
        in().setMouseCaptured(false);
        frames(1);
    }

    // Escape lets the mouse go, and its frame's movement looks no more.
    in().setMouseCaptured(true);
    // The capture still holds when the movement is fed and ends only as the frame takes in the
    // Escape key, yet that frame's movement is dropped as well.
    in().tapKey(KeyCode::Escape);
    in().mouseLook({5, 5});
    EXPECT_TRUE(Input::mouseCaptured());
    frames(1);
    EXPECT_FALSE(Input::mouseCaptured());
    EXPECT_EQ(Input::lookDelta(), Vec2(0, 0));
}

}  // namespace
}  // namespace kestrel::engine
