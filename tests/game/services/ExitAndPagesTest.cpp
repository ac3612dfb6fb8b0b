/*
 * Checks the ways out of the game and the promotional pages, from the back key and the more-games
 * tiles to the menu ad, along with the one-time full-screen switch. Input enters as key presses,
 * touches, direct button calls or messages from the web page, and the results are read from the
 * panel, the web view's recorded calls, the toast and the saved keys. Links go to an opener that
 * only records them, so nothing leaves the test. Which exit page the back key brings up depends on
 * the network state and the exit link, so tests set these before the first press.
 */
#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "game/menus/Menupage.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"
#include "game/services/ExitPopUp.h"
#include "game/services/FullScreenController.h"
#include "game/services/LCMoreGames.h"
#include "game/services/MenuAdPage.h"
#include "game/services/ServicesLinks.h"
#include "game/services/ServicesSettings.h"
#include "game/services/WebViewController.h"
#include "sdk/gameservices/GameServices.h"
#include "sdk/webview/WebViewActivity.h"
#include "tests/support/RemoteServicesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

using engine::Application;
using engine::KeyCode;
using sdk::WebViewActivity;

class ExitAndPagesTest : public testing::RemoteServicesTest {
protected:
    void SetUp() override {
        RemoteServicesTest::SetUp();
        // Returning true reports each link as opened, so the game takes its success path. The text
        // is copied into the list because the view need not outlive the call.
        setServicesLinkOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        buildServices();
        frames(1);
    }
    // The key only takes effect as frames run, so callers can check the result straight after this
    // returns.
    void pressBack() {
        engine().input().tapKey(KeyCode::Escape);
        frames(2);
    }
    bool panelOpen() const {
        // A panel that does not exist counts as closed, but the pop-up controller itself must be
        // there.
        const engine::GameObject* p = ExitPopUp::instance->ExitInNoNet.get();
        return p && p->activeSelf();
    }
    std::vector<std::string> opened;
};

// The back key toggles the panel, so each part of the test starts from a closed one. An exit link
// is set as well, which leaves the missing network as the reason for using the panel.
TEST_F(ExitAndPagesTest, BackKeyWithoutNetworkUsesTheExitPanel) {
    ASSERT_TRUE(ExitPopUp::instance);
    engine::Network::force(engine::Reachability::NotReachable);
    AdManager::instance->ExitLink = "https://example.com/exit";
    EXPECT_FALSE(panelOpen());
    pressBack();
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(ExitPopUp::instance->isNativeExtiOpened);
    // The second press closes the panel and does not quit the game.
    pressBack();
    EXPECT_FALSE(panelOpen());
    pressBack();
    ExitPopUp::instance->NoClick();
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(Application::quitRequested());
    // Escape that lets the captured mouse go is not a back press.
    engine::Input::setMouseCaptured(true);
    // Lets the game see a frame with the mouse captured before it is let go.
    frames(1);
    engine::Input::setMouseCaptured(false);
    pressBack();
    EXPECT_FALSE(panelOpen());
    // The press after that one counts as normal again and opens the panel, from which Yes quits.
    pressBack();
    ExitPopUp::instance->YesClick();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ExitAndPagesTest, BackKeyWithNetworkAndAnExitLinkWorksTheWebPages) {
    AdManager::instance->ExitLink = "https://example.com/exit";
    AdManager::instance->MgLink = "https://example.com/more";
    pressBack();
    // With both a network and a link the web page takes the panel's place, so the two never show
    // together here.
    EXPECT_FALSE(panelOpen());
    EXPECT_TRUE(WebViewController::instance->showExitView);
    EXPECT_EQ(WebViewActivity::showing(), "exit");
    EXPECT_EQ(WebViewActivity::calls().back(),
              "showExitView(https://example.com/exit, " + std::string(kAppPackageId) + ")");
    // The back key toggles the web page just as it does the panel.
    pressBack();
    EXPECT_FALSE(WebViewController::instance->showExitView);
    EXPECT_EQ(WebViewActivity::showing(), "");
    // The exit page's own buttons call back by name.
    pressBack();
    // The page sends a bare package name, and the game builds the store link from it.
    WebViewActivity::sendBack("OpenLink", "com.example.other");
    EXPECT_EQ(opened.back(), "market://details?id=com.example.other");
    WebViewActivity::sendBack("nativehideWebView");
    EXPECT_FALSE(WebViewController::instance->showExitView);
    WebViewActivity::sendBack("ExitApp");
    EXPECT_TRUE(Application::quitRequested());
    // More games opens in the browser and leaves nothing over the game.
    WebViewController::instance->ShowMoreGames();
    EXPECT_EQ(opened.back(), "https://example.com/more");
    EXPECT_FALSE(WebViewController::instance->showWebView);
}

TEST_F(ExitAndPagesTest, TilesTakeTurnsAcrossOpenings) {
    LCMoreGames* tiles = LCMoreGames::instance;
    ASSERT_TRUE(tiles);
    tiles->Open();  // no pictures: the page stays shut
    EXPECT_FALSE(tiles->Page->activeSelf());
    // One shared picture is enough, because the test looks at which tile is shown and not at its
    // image.
    AdManager::instance->MgImgList.assign(3, std::make_shared<engine::Sprite>());
    AdManager::instance->MgLinkToList = {"https://g/0", "https://g/1", "https://g/2"};
    // The pictures and links are in place before the tiles are built, and the count matches both
    // lists.
    tiles->CreateMGList(3);
    struct Row {
        int saved;  // "LastShownMGIndex" before; -2: absent
        int shown;
    };
    // The tile after the saved one is shown, so 0 gives 1 and 2 wraps to 0. An absent key and
    // values outside the three tiles, 7 and -9, start again at 0.
    const Row rows[] = {{-2, 0}, {0, 1}, {2, 0}, {7, 0}, {-9, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved);
        // The first row leaves the key alone, which works because nothing has stored it yet: the
        // opening without pictures must not have saved an index.
        if (row.saved != -2) engine::Prefs::setInt("LastShownMGIndex", row.saved);
        tiles->Open();
        EXPECT_TRUE(tiles->Page->activeSelf());
        EXPECT_EQ(tiles->shownTile(), row.shown);
        // The index is stored on opening, so the turn is used up even if the player just closes
        // the page.
        EXPECT_EQ(engine::Prefs::getInt("LastShownMGIndex"), row.shown);
        tiles->Close();
    }
    tiles->MGBtnClick(2);
    // With three tiles index 2 is the last; 3 is out of range and must open nothing, which leaves
    // a single link in the list.
    tiles->MGBtnClick(3);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://g/2"}));
}

TEST_F(ExitAndPagesTest, TheMenuAdPictureShowsAfterItsDelayAndOpensItsLink) {
    MenuAdPage* page = MenuAdPage::instance;
    ASSERT_TRUE(page);
    AdManager::instance->menuAdImg = std::make_shared<engine::Sprite>();
    AdManager::instance->MenuAdLinkTo = "https://example.com/promo";
    page->Open();
    // The picture is still hidden 0.5 s after Open and visible by 1.1 s.
    seconds(0.5f);
    EXPECT_FALSE(page->Page->activeSelf());
    seconds(0.6f);
    EXPECT_TRUE(page->Page->activeSelf());
    EXPECT_EQ(page->MenuAdImg->sprite, AdManager::instance->menuAdImg);
    page->MenuAdClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/promo"}));
    // Following the link also closes the page, so it is not in the way when the player comes back.
    EXPECT_FALSE(page->Page->activeSelf());
}

TEST_F(ExitAndPagesTest, FullScreenSwitchRunsOnceOnly) {
    // The first launch asked for a window, then full screen a second later, and kept the key.
    EXPECT_EQ(Application::fullScreenWanted(), false);
    seconds(1.1f);
    EXPECT_EQ(Application::fullScreenWanted(), true);
    EXPECT_EQ(engine::Prefs::getInt(FullScreenController::kKey), 1);
    relaunch();
    frames(2);
    seconds(1.1f);
    // The wish is optional: false asks for a window, true for full screen, and no value means
    // nothing was asked. After the relaunch the saved key must keep both requests from being made.
    EXPECT_FALSE(Application::fullScreenWanted().has_value());
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

TEST_F(ExitAndPagesTest, TheMainMenusMoreGamesButtonOpensTheMoreGamesPage) {
    Upgradepage::Initializedata();
    // With the tutorial marked as shown, the menu comes up as it does for a returning player.
    engine::Prefs::setString(Upgradepage::Tutorialshown, "true");
    content::registerContent(engine());
    engine().loadSceneNow(content::kMenuScene);
    seconds(1.0f);
    // A sign-in screen may come up with the menu; it is declined so that it is gone before the
    // button is touched.
    if (sdk::GameServices::screen() == "signin") sdk::GameServices::answerSignIn(false);
    frames(2);
    struct Row {
        const char* link;  // the more-games page of the remote configuration
        const char* call;  // what the web view is asked, "" for nothing
        const char* toast;
    };
    const std::string package = std::string(kAppPackageId);
    const std::string call = "showMoreGamesView(https://example.com/more, " + package + ")";
    // The second row points into the text of call, which must therefore outlive the rows.
    const Row rows[] = {{"", "", Menupage::kNoMoreGamesMessage}, {"https://example.com/more", call.c_str(), ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        AdManager::instance->MgLink = row.link;
        // The calls and the toast are cleared for each row, so an empty result really means that
        // this press caused nothing.
        WebViewActivity::clearCalls();
        engine::Toast::clearLast();
        engine::GameObject* button = engine::GameObject::find("Moregamesbutton");
        ASSERT_NE(button, nullptr);
        // Touching the centre of the button's place on screen sends the press through layout and
        // input, which a direct call to its handler would skip.
        const engine::Vec2 at = engine::screenRect(*button->getComponent<engine::RectTransform>()).center();
        engine().input().touchDown(0, at);
        frames(1);
        engine().input().touchUp(0, at);
        frames(2);
        EXPECT_EQ(WebViewActivity::calls().empty() ? std::string() : WebViewActivity::calls().back(), row.call);
        EXPECT_EQ(engine::Toast::last(), row.toast);
    }
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "https://example.com/more");
}

}  // namespace
}  // namespace kestrel
