/*
 * Checks how the keyboard, the gamepad and the on-screen panel are merged into one DrivingInput.
 * The tests put raw keys, axes or touches into the engine's input state, run a frame so that they
 * are taken in, and compare what readDrivingInput returns with the expected controls. Touch tests
 * first build the panel under a stretched canvas and aim at its buttons by screen position. The
 * last test follows the whole chain, from fingers on the panel to a car that gains speed and
 * turns.
 */
#include "sdk/car/DrivingInput.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "sdk/car/CarControlPanel.h"
#include "tests/sdk/car/CarTestSupport.h"

#include <functional>

namespace kestrel::sdk::car::cartest {
namespace {

// The analog values get a small tolerance because a stick value is rescaled and may miss -0.5 by a
// rounding error; the handbrake is on or off and must match exactly.
bool same(const DrivingInput& a, const DrivingInput& b) {
    return std::abs(a.throttle - b.throttle) < 1e-4f && std::abs(a.brake - b.brake) < 1e-4f &&
           std::abs(a.steer - b.steer) < 1e-4f && a.handbrake == b.handbrake;
}

std::string show(const DrivingInput& in) {
    return "throttle " + std::to_string(in.throttle) + " brake " + std::to_string(in.brake) + " steer " +
           std::to_string(in.steer) + (in.handbrake ? " handbrake" : "");
}

class DrivingInputTest : public CarFixture {
  protected:
    /// The HUD as content builds it: an event system and a canvas with a group for the panel.
    CarControlPanel* panel() {
        GameObject::create("EventSystem")->addComponent<EventSystem>();
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        // The canvas and the group both fill the screen, so a button's anchor is a fraction of the
        // whole 1280 x 720, which at() relies on.
        canvas->addComponent<RectTransform>()->stretch();
        GameObject* group = GameObject::create("Rccsetup", &canvas->transform());
        group->addComponent<RectTransform>()->stretch();
        return buildControlPanel(*group);
    }
    /// The middle of a panel button on the 1280 x 720 screen (the panel lays out by corners).
    static Vec2 at(const Ref<Button>& b) {
        // Only anchorMin is read, so the sum holds for a button anchored to a single point. With
        // anchor (1, 0) and offset (-100, 80), for example, it gives (1280 - 100, 0 + 80) = (1180,
        // 80).
        const auto* r = b->gameObject().getComponent<RectTransform>();
        return Vec2(r->anchorMin.x * 1280.0f, r->anchorMin.y * 720.0f) + r->anchoredPosition;
    }
};

TEST_F(DrivingInputTest, KeysAndThePadGiveEachControl) {
    struct Row {
        const char* what;
        std::function<void(InputState&)> feed;
        DrivingInput expected;
    };
    // The two small stick rows fit a dead zone of 0.15 with the rest stretched back to the full
    // range: (0.575 - 0.15) / 0.85 = 0.5, while 0.1 lies inside the zone and gives 0.
    const Row rows[] = {
        {"W", [](InputState& in) { in.pressKey(KeyCode::W); }, {1.0f, 0.0f, 0.0f, false}},
        {"up arrow", [](InputState& in) { in.pressKey(KeyCode::UpArrow); }, {1.0f, 0.0f, 0.0f, false}},
        {"S", [](InputState& in) { in.pressKey(KeyCode::S); }, {0.0f, 1.0f, 0.0f, false}},
        {"down arrow", [](InputState& in) { in.pressKey(KeyCode::DownArrow); }, {0.0f, 1.0f, 0.0f, false}},
        {"A", [](InputState& in) { in.pressKey(KeyCode::A); }, {0.0f, 0.0f, -1.0f, false}},
        {"right arrow", [](InputState& in) { in.pressKey(KeyCode::RightArrow); }, {0.0f, 0.0f, 1.0f, false}},
        {"A and D together",
         [](InputState& in) { in.pressKey(KeyCode::A), in.pressKey(KeyCode::D); },
         {0.0f, 0.0f, 0.0f, false}},
        {"Space", [](InputState& in) { in.pressKey(KeyCode::Space); }, {0.0f, 0.0f, 0.0f, true}},
        {"right trigger part way",
         [](InputState& in) { in.setGamepadAxis(GamepadAxis::RightTrigger, 0.6f); },
         {0.6f, 0.0f, 0.0f, false}},
        {"left trigger",
         [](InputState& in) { in.setGamepadAxis(GamepadAxis::LeftTrigger, 1.0f); },
         {0.0f, 1.0f, 0.0f, false}},
        {"stick half left",
         [](InputState& in) { in.setGamepadAxis(GamepadAxis::LeftX, -0.575f); },
         {0.0f, 0.0f, -0.5f, false}},
        {"stick inside its dead zone",
         [](InputState& in) { in.setGamepadAxis(GamepadAxis::LeftX, 0.1f); },
         {0.0f, 0.0f, 0.0f, false}},
        {"the stick pushed further than the keys",
         [](InputState& in) {
             // No throttle or steering key is down, so the pad's 0.8 and -1 win over the keys'
             // zeros, while the handbrake comes from Space. The choice is made per control, not
             // one device for all.
             in.setGamepadAxis(GamepadAxis::RightTrigger, 0.8f), in.setGamepadAxis(GamepadAxis::LeftX, -1.0f),
                 in.pressKey(KeyCode::Space);
         },
         {0.8f, 0.0f, -1.0f, true}},
        {"the D key and the stick full left: a tie goes to the keys",
         [](InputState& in) { in.pressKey(KeyCode::D), in.setGamepadAxis(GamepadAxis::LeftX, -1.0f); },
         {0.0f, 0.0f, 1.0f, false}},
        {"pad B",
         [](InputState& in) { in.setGamepadButton(GamepadButton::East, true); },
         {0.0f, 0.0f, 0.0f, true}},
        {"keys while a text box takes them",
         [](InputState& in) { in.pressKey(KeyCode::W), in.setTextInputActive(true); },
         {0.0f, 0.0f, 0.0f, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows don't release what they press, so on a shared engine W would still be down in
        // the next row. The last engine is left to the test's own TearDown.
        TearDown();  // a fresh engine (and input) for each case
        SetUp();
        row.feed(engine().input());
        frames(1);
        DrivingInput got = readDrivingInput();
        EXPECT_TRUE(same(got, row.expected)) << show(got);
    }
}

TEST_F(DrivingInputTest, ThePanelsButtonsDriveWhileHeldAndOnlyWhileShown) {
    CarControlPanel* p = panel();
    frames(1);
    ASSERT_EQ(CarControlPanel::shown(), p);
    struct Row {
        const char* what;
        Ref<Button> button;
        DrivingInput expected;
    };
    const Row rows[] = {
        {"GAS", p->throttleButton, {1.0f, 0.0f, 0.0f, false}},
        {"BRAKE", p->brakeButton, {0.0f, 1.0f, 0.0f, false}},
        {"left", p->leftButton, {0.0f, 0.0f, -1.0f, false}},
        {"right", p->rightButton, {0.0f, 0.0f, 1.0f, false}},
        {"HAND", p->handbrakeButton, {0.0f, 0.0f, 0.0f, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The finger number ties the press to its release below, so both calls must use the same
        // one.
        engine().input().touchDown(3, at(row.button));
        frames(1);
        EXPECT_TRUE(same(readDrivingInput(), row.expected)) << show(readDrivingInput());
        // Further frames without a new touch event show that a button counts as long as it is
        // held, not just in the frame of the press.
        frames(5);  // held
        EXPECT_TRUE(same(readDrivingInput(), row.expected)) << show(readDrivingInput());
        engine().input().touchUp(3, at(row.button));
        frames(1);
        // The release has to clear the control within one frame; the next row depends on it, as
        // these rows share one engine.
        EXPECT_TRUE(same(readDrivingInput(), DrivingInput{})) << show(readDrivingInput());
    }
    // Two thumbs: gas and a steering arrow at once.
    engine().input().touchDown(1, at(p->throttleButton));
    // Another finger number keeps this press apart from the first, so neither replaces the other
    // and both controls show in one reading.
    engine().input().touchDown(2, at(p->leftButton));
    frames(1);
    EXPECT_TRUE(same(readDrivingInput(), {1.0f, 0.0f, -1.0f, false})) << show(readDrivingInput());
    // Hidden while held: nothing, and nothing when shown again before a new press.
    p->gameObject().transform().parent()->gameObject().setActive(false);
    // No frame runs after the group is switched off, so the panel has to withdraw at once.
    EXPECT_EQ(CarControlPanel::shown(), nullptr);
    EXPECT_TRUE(same(readDrivingInput(), DrivingInput{}));
    p->gameObject().transform().parent()->gameObject().setActive(true);
    // Neither finger was lifted, so a button that kept its pressed state while hidden would give
    // throttle 1 and steer -1 here.
    EXPECT_TRUE(same(readDrivingInput(), DrivingInput{})) << show(readDrivingInput());
}

TEST_F(DrivingInputTest, HoldingGasOnThePanelDrivesTheCar) {
    flatGround();
    CarControlPanel* p = panel();
    CarController* c = car();
    drive(c);
    engine().input().touchDown(1, at(p->throttleButton));
    engine().input().touchDown(2, at(p->rightButton));
    seconds(2.0f);
    EXPECT_GT(c->forwardSpeed(), 8.0f);
    // The car starts at yaw 0, facing +Z, so a right turn gives a positive angle. Both limits are
    // lower bounds, which leaves room for changes in the car's tuning.
    EXPECT_GT(yaw(c->transform()), 20.0f);
}

}  // namespace
}  // namespace kestrel::sdk::car::cartest
