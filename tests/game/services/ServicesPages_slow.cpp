// The services' pages in a window: the menu-ad picture, the cross-promotion tile, the exit
// panel, a notification banner and the leaderboard, each drawn over an empty scene. Each must
// change a good part of the screen; KESTREL_SERVICES_SHOTS=DIR keeps the pictures.
#include "app/Presenter.h"
#include "engine/platform/DateTime.h"
#include "engine/render/Sprite.h"
#include "game/services/AdManager.h"
#include "game/services/ExitPopUp.h"
#include "game/services/LCMoreGames.h"
#include "game/services/MenuAdPage.h"
#include "game/services/NotificationController.h"
#include "game/services/PlayServicesController.h"
#include "sdk/gameservices/GameServices.h"
#include "sdk/push/PushService.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/RemoteServicesFixture.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

// A picture of bands of colour with a bright disc, the way a promotion picture reads from afar.
SpritePtr promoPicture(int width, int height, Vec3 a, Vec3 b) {
    auto s = std::make_shared<Sprite>();
    s->name = "promo";
    s->width = width;
    s->height = height;
    // Four bytes per pixel, rows one after another without padding.
    s->rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Runs from 0 in the first row to just under 1 in the last, so the colour goes from a
            // to b.
            const float t = float(y) / float(height);
            Vec3 c = a * (1.0f - t) + b * t;
            // The disc's centre lies at 70% of the width and 45% of the height. In a 640 by 320
            // picture that is (448, 144), with a radius of 80.
            const float dx = float(x) - width * 0.7f, dy = float(y) - height * 0.45f;
            if (std::sqrt(dx * dx + dy * dy) < height * 0.25f) c = {1.0f, 0.85f, 0.3f};
            // Darkens every other 40-pixel square in the last fifth of the rows, those past 256
            // when the height is 320.
            if (((x / 40) + (y / 40)) % 2 == 0 && y > height * 0.8f) c *= 0.8f;
            std::uint8_t* p = &s->rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            // The colours passed in stay within 0 to 1, so the product fits a byte; the cast cuts
            // off the fraction, 0.85 giving 216.
            p[0] = std::uint8_t(c.x * 255);
            p[1] = std::uint8_t(c.y * 255);
            p[2] = std::uint8_t(c.z * 255);
            p[3] = 255;
        }
    }
    return s;
}

// Adds a real window and presenter to the remote-services fixture, so that pages can be compared
// by their pixels.
class ServicesPagesLook : public testing::RemoteServicesTest {
protected:
    void SetUp() override {
        RemoteServicesTest::SetUp();
        std::string error;
        window = testing::openTestWindow(1280, 720, error);
        // The skip leaves SetUp() at once with no presenter made. TearDown() still runs, and
        // resetting the empty pointers there does no harm.
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        presenter = std::make_unique<app::Presenter>();
        {
            testing::DriverAllocations driverAllocations;
            ASSERT_TRUE(presenter->init(error)) << error;
        }
        buildServices();
        frames(2);
    }
    // The presenter was initialised with the window open, so it goes first, and both go before the
    // base fixture takes the game down.
    void TearDown() override {
        presenter.reset();
        window.reset();
        RemoteServicesTest::TearDown();
    }
    // Runs no game frames itself: callers step the game first, then draw.
    std::vector<std::uint8_t> draw() {
        testing::DriverAllocations driverAllocations;
        presenter->draw(window->width(), window->height());
        return window->readPixels();
    }
    // Counts pixels, not channels: one that differs in red and blue counts once, and alpha is
    // ignored. The double bound stops at the shorter picture.
    static int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }
    void shoot(const char* name) {
        // Without the variable no picture is written, and the checks are the same either way.
        if (const char* dir = std::getenv("KESTREL_SERVICES_SHOTS"))
            window->saveScreenshot(std::string(dir) + "/" + name + ".png");
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<app::Presenter> presenter;
};

TEST_F(ServicesPagesLook, EachPageShowsOverTheGame) {
    AdManager& ad = *AdManager::instance;
    // Taken before any page opens. It serves both as the base for what a page changes and as the
    // state to return to once it is hidden.
    const std::vector<std::uint8_t> empty = draw();
    struct Row {
        const char* name;
        std::function<void()> show;
        std::function<void()> hide;
        int atLeast;  // pixels changed
    };
    // The rows run in order in the same game, so each has to undo its page. At 1280 by 720 there
    // are 921600 pixels: 400000 is about 43% of them, and the banner's 40000 about 4%.
    const Row rows[] = {
        {"menu-ad",
         [&] {
             // The picture is handed over directly, so this row needs no download.
             ad.menuAdImg = promoPicture(960, 540, {0.1f, 0.3f, 0.7f}, {0.5f, 0.1f, 0.5f});
             MenuAdPage::instance->Open();
             seconds(1.2f);
             seconds(3.2f);  // the picture faded in, the close button grown
         },
         [] { MenuAdPage::instance->Close(); }, 400000},
        {"tiles",
         [&] {
             // Two pictures, two links and a count of 2 belong together; change them as one.
             ad.MgImgList = {promoPicture(640, 320, {0.1f, 0.6f, 0.3f}, {0.0f, 0.2f, 0.4f}),
                             promoPicture(640, 320, {0.7f, 0.2f, 0.1f}, {0.3f, 0.0f, 0.2f})};
             ad.MgLinkToList = {"https://g/0", "https://g/1"};
             LCMoreGames::instance->CreateMGList(2);
             LCMoreGames::instance->Open();
             frames(2);
         },
         [] { LCMoreGames::instance->Close(); }, 300000},
        {"exit-panel",
         [&] {
             ExitPopUp::instance->backPressed();
             seconds(1.5f);
         },
         [] { ExitPopUp::instance->NoClick(); }, 300000},
        {"notification-banner",
         [&] {
             NotificationController::instance->initPushLocally();
             frames(5);
             // The notification is planned in the frames before the clock jumps and shown in those
             // after it, so both runs of frames are needed.
             WallClock::advance(49 * 3600);
             frames(5);
         },
         [] { sdk::PushService::clearOneSignalNotifications(); }, 40000},
        {"leaderboard",
         [&] {
             PlayServicesController& play = *PlayServicesController::instance;
             // The order matters: the sign-in question is raised, given a frame and answered
             // before scores are sent and the board is opened.
             play.CheckAutoSignIn();
             frames(1);
             sdk::GameServices::answerSignIn(true);
             frames(2);
             play.SubmitScoreToLB(2400);
             play.SubmitScoreToLB(1350);
             play.SubmitScoreToLB(800);
             frames(2);
             play.ShowLeaderBoards();
             frames(2);
         },
         [] { sdk::GameServices::closeScreen(); }, 300000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.show();
        const std::vector<std::uint8_t> shown = draw();
        shoot(row.name);
        EXPECT_GT(differing(empty, shown), row.atLeast);
        row.hide();
        frames(2);
        // A few changed pixels are allowed, under about 0.2% of the screen, but a page that stays
        // open fails here.
        EXPECT_LT(differing(empty, draw()), 2000);
    }
}

}  // namespace
}  // namespace kestrel
