// The tutorial in a window: a first launch shows its first help beside the jump button; a launch
// after the tutorial was finished plays a real match, unless --tutorial asks for it again.
#include "app/App.h"
#include "engine/platform/KeyValueStore.h"
#include "game/ProcessState.h"
#include "tests/support/DriverAllocations.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace kestrel::app {
namespace {

// The highlight's yellow pixels in a rectangle of the picture (pixels, top-left origin).
int yellowIn(const std::vector<unsigned char>& rgba, int width, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            n += p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 100;
        }
    }
    return n;
}

TEST(TutorialWindow, AFirstLaunchShowsTheFirstStepAndAFinishedTutorialPlaysARealMatch) {
    struct Row {
        const char* what;
        const char* saved;  // the tutorial flag before the launch; nullptr: a fresh data directory
        bool tutorialFlag;
        bool tutorial;
    };
    const Row rows[] = {
        {"first launch", nullptr, false, true},
        {"after the tutorial", "true", false, false},
        {"after the tutorial, with --tutorial", "true", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto dir = std::filesystem::temp_directory_path() / "kestrel-tutorial-window-test";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        if (row.saved) engine::KeyValueStore::open(dir / "data")->setString("TutorialshownKestrel", row.saved);
        testing::DriverAllocations driver;
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Options o;
        o.screenshot = (dir / "tutorial.png").string();
        o.frames = 150;
        o.framesGiven = true;
        o.dataDir = dir / "data";
        o.tutorial = row.tutorialFlag;
        std::ostringstream out;
        EXPECT_EQ(runWindowed(o, out), 0) << out.str();
        resetProcessState();
        int width = 0, height = 0, channels = 0;
        unsigned char* data = stbi_load(o.screenshot.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(data, nullptr);
        const std::vector<unsigned char> rgba(data, data + std::size_t(width) * std::size_t(height) * 4);
        stbi_image_free(data);
        ASSERT_EQ(width, 1280);
        // The pulsing ring round JUMP, beside its help panel, on the bottom right.
        const int ring = yellowIn(rgba, width, 950, 390, 1180, 620);
        if (row.tutorial) {
            EXPECT_GT(ring, 2000);
        } else {
            EXPECT_LT(ring, 50);
        }
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace kestrel::app
