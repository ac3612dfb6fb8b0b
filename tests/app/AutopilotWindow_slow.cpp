// The autopilot in the window (the demo mode) plays the very match it plays headless: a
// screenshot run and a headless run of the same seed end on the same state hash.
#include "app/App.h"
#include "app/CommandLine.h"
#include "game/ProcessState.h"
#include "tests/support/DriverAllocations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace kestrel::app {
namespace {

std::string hashOf(const std::string& out) {
    const std::size_t at = out.find("state hash: ");
    return at == std::string::npos ? std::string("none") : out.substr(at + 12, 16);
}

TEST(AutopilotWindow, TheWindowedRunEndsOnTheHeadlessRunsStateHash) {
    testing::DriverAllocations driver;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dir =
        std::filesystem::temp_directory_path() / ("kestrel-autopilot-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Options o;
    o.autoplay = true;
    o.stateHash = true;
    o.mission = 1;
    o.seed = 3;
    o.frames = 1500;  // the jump, the glide and the landing
    o.framesGiven = true;

    resetProcessState();
    o.screenshot = (dir / "shot.png").string();
    o.dataDir = dir / "window";
    std::ostringstream window;
    ASSERT_EQ(runWindowed(o, window), 0) << window.str();

    resetProcessState();
    o.screenshot.clear();
    o.headless = true;
    o.dataDir = dir / "headless";
    std::ostringstream headless;
    ASSERT_EQ(runHeadless(o, headless), 0);
    resetProcessState();

    EXPECT_NE(hashOf(headless.str()), "none") << headless.str();
    EXPECT_EQ(hashOf(window.str()), hashOf(headless.str())) << window.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrel::app
