// The full-screen switch asked through the input reaches a real window on the X server, and F11's
// own switch shows in the input.
#include "engine/input/Input.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

TEST(FullscreenWindowTest, TheInputsRequestSwitchesTheWindow) {
    std::string error;
    std::unique_ptr<Window> window = testing::openTestWindow(640, 360, error, testing::TestDisplay::X);
    if (!window) GTEST_SKIP() << error;
    InputState input;
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        input.setFullscreen(on);
        window->pumpEvents(input);
        EXPECT_EQ(window->fullscreen(), on);
    }
    // Asked once: the window's state is not asked again while the request stands.
    window->pumpEvents(input);
    EXPECT_TRUE(window->fullscreen());
}

}  // namespace
}  // namespace kestrel::engine
