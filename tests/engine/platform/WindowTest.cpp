// The window's side of input, on SDL's off-screen driver: events pushed into SDL's queue stand in
// for the system's, and the window's answers to the input's requests are read back from SDL.
#include "engine/platform/Window.h"

#include "engine/input/Input.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace kestrel::engine {
namespace {

class WindowTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        window = testing::openTestWindow(320, 180, error);
        if (!window) GTEST_SKIP() << error;
    }
    void TearDown() override {
        window.reset();
        EngineTest::TearDown();
    }

    /// Lets the window read SDL's queue, then runs the frame that sees what it fed.
    void pump() {
        ASSERT_TRUE(window->pumpEvents(engine().input()));
        frames(1);
    }
    static void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        return e;
    }

    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, TextEntryIsOnOnlyWhileTheInputAsksForIt) {
    pump();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a field asks";
    engine().input().setTextInputActive(true);
    pump();
    EXPECT_TRUE(SDL_IsTextInputActive());
    engine().input().setTextInputActive(false);
    pump();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowTest, FeedsTypedTextEditingKeysRelativeMotionAndTheRightStick) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é");
    push(text);
    for (SDL_Keycode sym : {SDLK_DELETE, SDLK_HOME, SDLK_END, SDLK_KP_ENTER}) push(key(SDL_KEYDOWN, sym));
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.state = SDL_PRESSED;
    right.button.x = 100;
    right.button.y = 50;
    push(right);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 103;
    motion.motion.y = 54;
    motion.motion.xrel = 3;
    motion.motion.yrel = 4;
    push(motion);
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    stick.caxis.value = 32767;
    push(stick);
    stick.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    stick.caxis.value = -16384;  // SDL's up is negative
    push(stick);
    pump();

    const InputState& in = engine().input();
    EXPECT_EQ(in.inputString(), "é");
    for (KeyCode k : {KeyCode::Delete, KeyCode::Home, KeyCode::End, KeyCode::Return}) {
        EXPECT_TRUE(in.keyDown(k)) << int(k);
    }
    EXPECT_TRUE(in.mouseButtonHeld(1));
    // The window's points are its pixels here; +Y turns to up.
    EXPECT_EQ(in.lookDelta(), Vec2(3.0f, -4.0f));
    EXPECT_EQ(in.mousePosition(), Vec2(103.0f, float(window->height()) - 54.0f));
    EXPECT_FLOAT_EQ(in.gamepadAxis(GamepadAxis::RightX), 1.0f);
    EXPECT_NEAR(in.gamepadAxis(GamepadAxis::RightY), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace kestrel::engine
