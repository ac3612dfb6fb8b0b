// The settings overlay in a window with a key waiting to be bound: kept as a picture in the
// temporary directory ("kestrel-settings") for a look, and read back for the waiting key, which
// must stand out in the accent yellow while the other keys stay blue.
#include "app/Presenter.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/Upgradepage.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/MenuFixture.h"
#include "tests/support/WorldDrawing.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

class SettingsOverlayLook : public testing::MenuTest, protected testing::GameDrawing {
protected:
    void TearDown() override {
        closeGame();
        MenuTest::TearDown();
    }
    std::array<float, 3> mean(const std::vector<std::uint8_t>& picture, const char* name) const {
        return meanOnScreen(picture, screenRect(*shown(name)->getComponent<RectTransform>()));
    }
};

TEST_F(SettingsOverlayLook, AWaitingKeyStandsOutInTheList) {
    std::string error;
    const bool ready = openGame(1280, 720, error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(ready) << error;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrel-settings";
    std::filesystem::create_directories(dir);

    Upgradepage::Initializedata();
    Prefs::setString(Upgradepage::Tutorialshown, "true");
    enter("Menu");
    seconds(0.5f);
    tap("Settingsbutton");
    seconds(0.6f);
    tap("CrouchKeybutton");
    std::vector<std::uint8_t> picture;
    {
        testing::DriverAllocations driverAllocations;
        presenter->draw(window->width(), window->height());
        picture = window->readPixels();
    }
    window->saveScreenshot((dir / "waiting-key.png").string());
    const auto waiting = mean(picture, "CrouchKeybutton");
    EXPECT_GT(waiting[0], 180.0f);
    EXPECT_GT(waiting[1], 130.0f);
    EXPECT_LT(waiting[2], 110.0f);
    const auto other = mean(picture, "ProneKeybutton");
    EXPECT_GT(other[2], other[0] + 40.0f);
}

}  // namespace
}  // namespace kestrel
