// The pause panel in a window, over the transport ride: the paused view holds still and the
// panel's title stands alone where the auto-dive countdown runs during play.
#include "app/Presenter.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/match/UIcontrol.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WorldDrawing.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

class PausePanelLook : public testing::GameTest, protected testing::GameDrawing {
protected:
    void TearDown() override {
        closeGame();
        GameTest::TearDown();
    }
    std::vector<std::uint8_t> draw() {
        testing::DriverAllocations driverAllocations;
        presenter->draw(window->width(), window->height());
        return window->readPixels();
    }
    // Pixels that differ between two pictures, inside a screen rectangle (origin bottom-left).
    int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, Rect r) const {
        const int w = window->width(), h = window->height();
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y) {
            const int row = h - 1 - y;  // the pictures run top to bottom
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x) {
                const std::size_t i = (std::size_t(row) * std::size_t(w) + std::size_t(x)) * 4;
                n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
            }
        }
        return n;
    }
};

TEST_F(PausePanelLook, AboardThePausedViewHoldsStillAndItsTitleStandsAlone) {
    std::string error;
    const bool ready = openGame(1280, 720, error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(ready) << error;
    enter("Mainscene");
    frames(120);  // two seconds aboard, the countdown running
    UIcontrol& c = *UIcontrol::Obj;
    c.Showpauseset();
    // What follows the moving transport a frame late catches up once: the player held on its
    // drop point, then the overhead map camera over the player.
    frames(2);
    const std::vector<std::uint8_t> paused = draw();
    if (const char* shot = std::getenv("KESTREL_PAUSE_SHOT")) window->saveScreenshot(shot);
    const Rect screen{0.0f, 0.0f, float(window->width()), float(window->height())};

    // Two seconds under the panel: not a pixel of the island, the transport or its rotor moves.
    frames(120);
    EXPECT_EQ(differing(paused, draw(), screen), 0);

    // Where the countdown stands during play, the paused picture shows none of it.
    Text& countdown = *c.Autodivetext;
    const Rect place = screenRect(countdown.rect());
    countdown.gameObject().setActive(true);
    const std::vector<std::uint8_t> underneath = draw();
    countdown.gameObject().setActive(false);
    EXPECT_GT(differing(paused, underneath, place), 500);

    c.Hidepauseset();
    frames(1);
    EXPECT_TRUE(countdown.gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace kestrel
