// The shop's pages in a window, as the player sees them: each item on its stand in its showroom
// behind the page, the balance in view, the buy button with its price or the continue button.
// Pictures are kept in the temporary directory ("kestrel-shop-pages") for a look.
#include "app/Presenter.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Menupage.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/GameFixture.h"
#include "tests/support/WorldDrawing.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

class ShopPagesLook : public testing::GameTest, protected testing::GameDrawing {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        const bool ready = openGame(1280, 720, error);
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        ASSERT_TRUE(ready) << error;
        dir_ = std::filesystem::temp_directory_path() / "kestrel-shop-pages";
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        closeGame();
        GameTest::TearDown();
    }
    // Draws the frame, keeps it as `name`.png and returns its pixels (rows top to bottom).
    std::vector<std::uint8_t> shoot(const std::string& name) {
        testing::DriverAllocations driverAllocations;
        presenter->draw(window->width(), window->height());
        window->saveScreenshot((dir_ / (name + ".png")).string());
        return window->readPixels();
    }
    int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, Rect r) const {
        const int w = window->width(), h = window->height();
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y) {
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const std::size_t i = (std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4;
                n += std::abs(int(a[i]) - b[i]) + std::abs(int(a[i + 1]) - b[i + 1]) +
                         std::abs(int(a[i + 2]) - b[i + 2]) >
                     30;
            }
        }
        return n;
    }
    Rect rectOf(const Ref<GameObject>& g) const { return screenRect(*g->getComponent<RectTransform>()); }
    Rect rectOf(const Component* c) const { return screenRect(*c->gameObject().getComponent<RectTransform>()); }
    void hideMenu() {
        if (Menupage::Obj && Menupage::Obj->Bgimage) Menupage::Obj->Bgimage->gameObject().setActive(false);
    }
    std::filesystem::path dir_;
};

TEST_F(ShopPagesLook, EachPageShowsItsItemOnAStandWithTheBalanceAndTheWayOn) {
    // Past the first launch's name entry, which covers every page.
    Upgradepage::Initializedata();
    Prefs::setString(Upgradepage::Tutorialshown, "true");
    enter("Menu");
    Upgradepage::Addcash(4500);

    struct Row {
        const char* name;
        std::function<void()> show;
        std::function<Ref<GameObject>()> button;  // the one that must show
        bool buy;
        std::function<GameObject*()> model;  // the item on show
        float wait = 2.0f;                   // for the switch, the slide and the page's entry
    };
    auto gun = [] { return Upgradepage::Obj->Allguns[std::size_t(int(Upgradepage::Gunindexvalue))].get(); };
    auto character = [] {
        return &Characterupgrade::Obj->Allcharacters[std::size_t(int(Characterupgrade::Characterindexindexvalue))]
                    ->gameObject();
    };
    auto car = [] {
        return Vehicleupgradepage::Obj->AllVehicles[std::size_t(int(Vehicleupgradepage::Vehicleindexindexvalue))].get();
    };
    const Row rows[] = {
        {"character-first", [] { Characterupgrade::Obj->CharacterUpgradeup(); },
         [] { return Characterupgrade::Obj->Playbutton; }, false, character},
        {"character-locked", [] { Characterupgrade::Obj->Nextbuttonclicked(); },
         [] { return Characterupgrade::Obj->Buytbutton; }, true, character},
        {"weapon-first", [] { Characterupgrade::Obj->Playbuttonclicked(); },
         [] { return Upgradepage::Obj->Playbutton; }, false, gun},
        {"weapon-sniper",
         [] {
             for (int i = 0; i < 4; ++i) Upgradepage::Obj->Nextbuttonclicked();
         },
         [] { return Upgradepage::Obj->Buytbutton; }, true, gun},
        {"weapon-refused", [] { Upgradepage::Obj->Purchasegunnow(); }, [] { return Upgradepage::Obj->Notenoughcash; },
         true, gun, 0.5f},
        {"vehicle-first",
         [] {
             Upgradepage::Obj->Prevbuttonclicked();
             for (int i = 0; i < 3; ++i) Upgradepage::Obj->Prevbuttonclicked();
             Upgradepage::Obj->Playbuttonclicked();
         },
         [] { return Vehicleupgradepage::Obj->Playbutton; }, false, car},
        {"vehicle-locked", [] { Vehicleupgradepage::Obj->Nextbuttonclicked(); },
         [] { return Vehicleupgradepage::Obj->Buytbutton; }, true, car},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.show();
        hideMenu();
        seconds(row.wait);
        const std::vector<std::uint8_t> px = shoot(row.name);
        // The button on the way: orange to buy, green to go on.
        const Ref<GameObject> button = row.button();
        ASSERT_TRUE(button && button->activeInHierarchy());
        Rect b = rectOf(button);
        const auto c = meanOnScreen(px, {b.x + 10, b.y + 10, b.width - 20, b.height - 20});
        if (row.wait < 1.0f) {  // the refusal: red letters
            int red = 0;
            const int w = window->width(), h = window->height();
            for (int y = int(b.y); y < int(b.y + b.height); ++y) {
                for (int x = int(b.x); x < int(b.x + b.width); ++x) {
                    const std::uint8_t* q = &px[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4];
                    red += q[0] > 180 && q[1] < 110 && q[2] < 110;
                }
            }
            EXPECT_GT(red, 300);
        } else if (row.buy) {
            EXPECT_GT(c[0], c[2] + 60.0f);
        } else {
            EXPECT_GT(c[1], c[0] + 30.0f);
        }
        // The item stands in the middle of the screen, behind the page: without it a good part
        // of the middle changes.
        GameObject* item = row.model();
        item->setActive(false);
        testing::DriverAllocations driverAllocations;
        presenter->draw(window->width(), window->height());
        const std::vector<std::uint8_t> without = window->readPixels();
        item->setActive(true);
        EXPECT_GT(differing(px, without, {440, 180, 400, 400}), 5000);
    }
}

}  // namespace
}  // namespace kestrel
