// The way a new player goes, from a fresh data directory: the name, the tutorial's flight, the
// menus, the loading screen, a battle won, the mission selection again with the reward paid, a
// weapon bought, and the next battle carrying it. Driven as the window's loop drives the game
// (the app's per-frame driver), with taps and keys.
#include "app/CommandLine.h"
#include "app/FrameDriver.h"
#include "content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Cashbalance.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Menupage.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/weapons/WeaponManger.h"
#include "sdk/ads/AdScreen.h"
#include "tests/support/MenuFixture.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace kestrel {
namespace {

using namespace engine;

class WholePathTest : public testing::MenuTest {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("kestrel-whole-path-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        MenuTest::SetUp();
    }
    void TearDown() override {
        Network::force(std::nullopt);
        MenuTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    EngineConfig engineConfig() const override {
        EngineConfig config = MenuTest::engineConfig();
        config.dataDir = dir_;  // saved for real, as the game saves
        return config;
    }
    // Frames through the app's driver until the scene is on, at most `cap` frames.
    bool until(app::FrameDriver& driver, const char* scene, int cap = 3000) {
        for (int i = 0; i < cap && SceneManager::activeScene().name() != scene; ++i) driver.step();
        driver.step();  // its first frame: the Start calls
        return SceneManager::activeScene().name() == scene;
    }
    void run(app::FrameDriver& driver, float seconds) {
        for (int i = 0; i < int(seconds * 60.0f); ++i) driver.step();
    }
    // The shop's pages between the mission and the match: the character and the weapon on show
    // (after buying it, when `buy` is given), then the car page's play, 3 s before the loading.
    void throughTheShop(app::FrameDriver& driver, int weapon) {
        run(driver, 1.0f);
        ASSERT_NE(Characterupgrade::Obj, nullptr);
        ASSERT_TRUE(Characterupgrade::Obj->gameObject().activeInHierarchy());
        tap(*Characterupgrade::Obj->Playbutton);
        run(driver, 1.5f);
        Upgradepage& page = *Upgradepage::Obj;
        ASSERT_TRUE(page.gameObject().activeInHierarchy());
        while (Upgradepage::Gunindexvalue < weapon) {
            tap(page.Nextbutton->gameObject());
            run(driver, 0.6f);
        }
        if (page.Buytbutton->activeInHierarchy()) {
            tap(*page.Buytbutton);
            run(driver, 0.3f);
        }
        tap(*page.Playbutton);
        run(driver, 1.5f);
        ASSERT_TRUE(Vehicleupgradepage::Obj->gameObject().activeInHierarchy());
        tap(*Vehicleupgradepage::Obj->Playbutton);
    }
    std::filesystem::path dir_;
};

TEST_F(WholePathTest, FromTheFirstLaunchThroughAWonMatchToTheNextCarryingTheBoughtWeapon) {
    app::Options options;  // a windowed run's options: the menus' way
    options.dev = true;
    UIcontrol::Devshortcuts = true;
    Network::force(Reachability::LocalAreaNetwork);  // the car page checks it
    app::FrameDriver driver(engine(), options, false);
    engine().loadSceneNow(content::kServicesSceneIndex);
    ASSERT_TRUE(until(driver, "Menu"));
    // The game services ask once whether to sign in: a new player says not now.
    ASSERT_TRUE(isShown("NotNowButton"));
    tap("NotNowButton");

    // The name, then the tutorial's flight 2 s later.
    ASSERT_TRUE(isShown("Enterplayername"));
    type("Playernamefield", "Ali");
    tap("Continuebutton");
    run(driver, 2.1f);
    ASSERT_TRUE(isShown("Loadingset"));
    EXPECT_EQ(shown("Loadingheadline")->getComponent<Text>()->text, "STARTING TUTORIAL");
    ASSERT_TRUE(until(driver, "Mainscene"));
    EXPECT_EQ(UIcontrol::Obj->Playername, "Ali");

    // The tutorial done, home through the pause panel.
    Prefs::setString(Upgradepage::Tutorialshown, "true");
    tap("Pausebutton");
    tap("Homebutton");
    ASSERT_TRUE(until(driver, "Menu"));
    EXPECT_FALSE(isShown("Enterplayername"));
    EXPECT_EQ(shown("Playernametext")->getComponent<Text>()->text, "Ali");

    // Main menu -> missions -> the first mission, and on through the loading screen.
    tap("Playbutton");
    run(driver, 1.0f);
    ASSERT_TRUE(Missionselectionpage::Obj->gameObject().activeInHierarchy());
    tap(shown("Missioncard1")->transform().find("Playmission")->gameObject());
    EXPECT_EQ(UIcontrol::Levelselected, 1);
    EXPECT_TRUE(Menupage::IsFromChallengespage);
    run(driver, 1.0f);
    // The character, weapon and car pages: weapon 0, the one owned from the start.
    throughTheShop(driver, 0);
    bool counting = false;  // the loading screen's count of players, 3 s after the car's play
    for (int i = 0; i < 400 && !counting && SceneManager::activeScene().name() == "Menu"; ++i) {
        driver.step();
        counting = isShown("Loadingplayerstext");
    }
    EXPECT_TRUE(counting);
    ASSERT_TRUE(until(driver, "Mainscene"));
    ASSERT_NE(UIcontrol::Obj, nullptr);
    EXPECT_EQ(Playercontrol::Weaponselectedbyuser, 0);

    // Won with the developer's key, and back: the mission selection at once, the reward paid.
    run(driver, 1.0f);
    const int before = Upgradepage::CheckCash();  // the welcome gift of the first launch
    engine().input().tapKey(KeyCode::LeftControl);
    run(driver, 0.5f);
    ASSERT_EQ(UIcontrol::Obj->Levelstatstext->text, "YOU WON");
    const int reward =
        25000 * 1 + UIcontrol::Obj->Totalcashcollected + 2000 * UIcontrol::Obj->Totalenemieskilledbyplayecount;
    EXPECT_EQ(Upgradepage::CheckCash(), before + reward);
    // The interstitial that follows a won match, closed as soon as it lets the player.
    for (int i = 0; i < 60 * 20 && sdk::ads::AdScreen::current(); ++i) {
        if (sdk::ads::AdScreen::current()->closable()) sdk::ads::AdScreen::current()->pressClose();
        driver.step();
    }
    ASSERT_EQ(sdk::ads::AdScreen::current(), nullptr);
    tap("Nextbutton");
    ASSERT_TRUE(until(driver, "Menu"));
    run(driver, 1.2f);
    EXPECT_TRUE(Missionselectionpage::Obj->gameObject().activeInHierarchy());
    EXPECT_FALSE(Menupage::Obj->gameObject().activeInHierarchy());
    EXPECT_EQ(shown("Cashtext")->getComponent<Text>()->text, Cashbalance::Formatcash(before + reward));

    // A weapon bought with the reward on the weapon page, and taken into the next match.
    const int weapon = 3;
    // The rating offer that follows a won match stands over the page: three stars, thank you.
    ASSERT_NE(shown("Ratepage"), nullptr);
    tap("Star3");
    tap("Thankyoubutton");
    run(driver, 0.5f);
    tap(shown("Missioncard1")->transform().find("Playmission")->gameObject());
    const int price = [&] {
        run(driver, 1.0f);
        return Upgradepage::Obj->Bikescosts.at(weapon);
    }();
    ASSERT_GE(Upgradepage::CheckCash(), price);
    throughTheShop(driver, weapon);
    EXPECT_EQ(Upgradepage::CheckCash(), before + reward - price);
    EXPECT_TRUE(Upgradepage::Isowned(Upgradepage::Gunsunlocked, weapon));
    EXPECT_EQ(shown("Cashtext")->getComponent<Text>()->text, Cashbalance::Formatcash(before + reward - price));
    ASSERT_TRUE(until(driver, "Mainscene"));
    EXPECT_EQ(Playercontrol::Weaponselectedbyuser, weapon);
    ASSERT_NE(WeaponManger::myScript, nullptr);
    EXPECT_EQ(WeaponManger::myScript->gameObject().name(), "Gun" + std::to_string(weapon));

    // All of it saved on disk.
    EXPECT_TRUE(engine().store().persistent());
    EXPECT_EQ(Prefs::getString(Upgradepage::Gunsunlocked), "10010000000000000000000");
    EXPECT_EQ(Prefs::getString(Upgradepage::Playername), "Ali");
}

}  // namespace
}  // namespace kestrel
