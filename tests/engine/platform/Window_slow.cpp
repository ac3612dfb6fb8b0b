// The window on a real X display (Xvfb): SDL's off-screen driver has no relative mouse mode, so
// the captured mouse is checked here.
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/TestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

TEST(WindowOnX, ACapturedMouseIsSdlsRelativeModeUntilItIsLetGo) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<Window> window = testing::openTestWindow(320, 180, error, testing::TestDisplay::X);
    if (!window) GTEST_SKIP() << error;

    InputState input;
    struct Row {
        const char* release;
        std::function<void(InputState&)> act;
    };
    const std::vector<Row> rows = {
        {"let go by the game", [](InputState& in) { in.setMouseCaptured(false); }},
        {"Escape", [](InputState& in) {
             in.tapKey(KeyCode::Escape);
             in.beginFrame();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.release);
        window->pumpEvents(input);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
        input.setMouseCaptured(true);
        window->pumpEvents(input);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
        row.act(input);
        window->pumpEvents(input);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
        input.beginFrame();
    }
}

}  // namespace
}  // namespace kestrel::engine
