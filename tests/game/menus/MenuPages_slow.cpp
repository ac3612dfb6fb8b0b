// The menu's pages in a window, as the player reaches them by taps: each drawn, kept as a picture
// in the temporary directory ("kestrel-menu-pages") for a look, and read back for the control
// that must stand out on it.
#include "app/Presenter.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/MenuFixture.h"
#include "tests/support/WorldDrawing.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

// A load stopped half way, for a still picture of the loading screen.
class HalfLoaded : public AsyncOperation {
public:
    // The load never reports its end, so the loading screen has nothing to move on to and holds
    // still for its picture.
    bool isDone() const override { return false; }
    float progress() const override { return 0.5f; }
};

// Joins the menu fixture's taps and scene entry with the drawing side's window and presenter, so
// that a page reached by input can be drawn and read back.
class MenuPagesLook : public testing::MenuTest, protected testing::GameDrawing {
protected:
    void TearDown() override {
        // The window side was opened by the test after the fixture's own set-up, so it is closed
        // first, before the base class tears down what lies under it.
        closeGame();
        MenuTest::TearDown();
    }
    static Rect rectOf(GameObject& g) { return screenRect(*g.getComponent<RectTransform>()); }
    // Looks under one named parent because the mission cards use the same part names. Neither
    // lookup is checked, so the page must be open already.
    static GameObject& inside(const char* parent, const char* name) {
        return shown(parent)->transform().find(name)->gameObject();
    }
};

TEST_F(MenuPagesLook, EveryPageShowsItsMainControlInTheAccentColour) {
    std::string error;
    const bool ready = openGame(1280, 720, error);
    // No window means that this machine cannot draw, and the test is skipped; a window with a
    // failed start counts as a failure.
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(ready) << error;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrel-menu-pages";
    std::filesystem::create_directories(dir);

    struct Row {
        const char* page;
        std::function<void()> reach;
        std::function<GameObject&()> control;  // drawn in the accent yellow
    };
    // The rows depend on their order: each one starts from the page that the row before left open.
    // "settings", for instance, first taps the way back from the missions. Moving or dropping a
    // row changes what the later taps land on.
    const Row rows[] = {
        {"name-entry", [this] { enter("Menu"); }, []() -> GameObject& { return *shown("Continuebutton"); }},
        {"name-too-short",
         [this] {
             // Two characters are one short of a valid name, so the entry stays open with its
             // button still there to be measured.
             type("Playernamefield", "Al");
             tap("Continuebutton");
         },
         []() -> GameObject& { return *shown("Continuebutton"); }},
        {"main-menu",
         [this] {
             Prefs::setString(Upgradepage::Tutorialshown, "true");
             Upgradepage::Addcash(48500);
             enter("Menu");
             seconds(0.5f);
         },
         []() -> GameObject& { return *shown("Playbutton"); }},
        {"missions",
         [this] {
             tap("Playbutton");
             seconds(1.0f);
         },
         []() -> GameObject& { return inside("Missioncard1", "Playmission"); }},
        {"settings",
         [this] {
             tap("Missionbackbutton");
             seconds(1.0f);
             tap("Settingsbutton");
             seconds(0.6f);
         },
         []() -> GameObject& { return *shown("Closebutton"); }},
        {"loading",
         [this] {
             tap("Closebutton");
             seconds(1.1f);
             UIcontrol::Levelselected = 2;
             Loadinganim::Obj->gameObject().setActive(true);
             // The stopped load gives the frame below a fixed progress of 0.5 to draw.
             Loadinganim::Obj->_async = std::make_shared<HalfLoaded>();
             frames(1);
         },
         []() -> GameObject& { return *shown("Progressbar"); }},
        {"showcase",
         [this] {
             enter("Demoscene");
             seconds(0.5f);
         },
         []() -> GameObject& { return *shown("Nextweapon"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        row.reach();
        std::vector<std::uint8_t> picture;
        {
            testing::DriverAllocations driverAllocations;
            presenter->draw(window->width(), window->height());
            picture = window->readPixels();
        }
        window->saveScreenshot((dir / (std::string(row.page) + ".png")).string());
        Rect r = rectOf(row.control());
        // The mean is taken over the left 0.5 of the bar, inside the 0.6 that is filled, so the
        // empty end cannot dull the colour.
        if (std::string(row.page) == "loading") r.width *= 0.5f;  // the bar's filled part (0.6)
        const auto c = meanOnScreen(picture, r);
        // Yellow is high red and green with low blue. The mean takes in the control's whole
        // rectangle, label and edges too, so these are limits and not one exact colour.
        EXPECT_GT(c[0], 180.0f);
        EXPECT_GT(c[1], 130.0f);
        EXPECT_LT(c[2], 110.0f);
        // And the page is not one flat colour: its texts and panels show.
        const auto whole = meanOnScreen(picture, {0, 0, float(window->width()), float(window->height())});
        EXPECT_NE(whole, c);
    }
}

}  // namespace
}  // namespace kestrel
