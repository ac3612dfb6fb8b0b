// A rewarded video over the menu, drawn in a window and read back: the ad page covers the game
// with its promotion, its progress bar fills, its close button comes at the end, and the
// coins-added pop-up follows. Pictures are kept in the temporary directory
// ("kestrel-rewarded-video") for a look.
#include "app/Presenter.h"
#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/platform/Network.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "game/ProcessState.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"
#include "game/services/CoinsAddedPopUp.h"
#include "game/services/RatePage.h"
#include "game/services/WelcomeGiftPage.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/gameservices/GameServices.h"
#include "tests/support/ServicesFixture.h"
#include "tests/support/WorldDrawing.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

using testing::Picture;

float brightness(const std::array<float, 3>& c) { return c[0] + c[1] + c[2]; }

class RewardedVideoView : public testing::GameWindowTest {
protected:
    void SetUp() override {
        openGameWindow();
        if (IsSkipped() || HasFatalFailure()) return;
        resetProcessState();
        testing::ServicesTest::resetAds();
        engine::Network::force(engine::Reachability::LocalAreaNetwork);
        startGame("kestrel-rewarded-video");
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        engine::Network::force(std::nullopt);
        testing::ServicesTest::resetAds();
        resetProcessState();
    }
    // Frames run undrawn; a picture draws the frame as it stands.
    void step(int n) { GameWindowTest::step(n, Draw::None); }
    Picture shoot(const std::string& name) { return drawn(name); }
};

TEST_F(RewardedVideoView, AVideoOverTheMenuThenTheCoinsPopUp) {
    engine->loadSceneNow(content::kServicesScene);
    step(2);
    ASSERT_NE(WelcomeGiftPage::instance, nullptr);
    step(40);
    const Picture gift = shoot("welcome-gift");
    WelcomeGiftPage::instance->claimBtnClick();
    engine->loadSceneNow(content::kMenuScene);
    step(90);  // the first videos have loaded
    const Picture menu = shoot("menu");

    AudioListener::setVolume(0.8f);
    ASSERT_NE(AdManager::instance, nullptr);
    AdManager::instance->ShowRewardVideo(100, RewardType::Coins);
    ASSERT_NE(sdk::ads::AdScreen::current(), nullptr);
    step(60);
    const Picture playing = shoot("video-playing");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The page covers the menu: its dark backdrop at the edges, its promotion card in the middle.
    EXPECT_LT(brightness(playing.mean(0.0f, 0.12f, 0.08f, 0.18f)), 40.0f);
    EXPECT_GT(brightness(playing.mean(0.4f, 0.45f, 0.6f, 0.55f)), 40.0f);
    // The progress bar along the bottom is a third full: coloured on the left, dim on the right.
    const float barLeft = brightness(playing.mean(0.02f, 0.99f, 0.25f, 1.0f));
    const float barRight = brightness(playing.mean(0.6f, 0.99f, 0.98f, 1.0f));
    EXPECT_GT(barLeft, barRight + 60.0f);

    step(130);  // played to the end: the close button is up (red, top right)
    const Picture ended = shoot("video-ended");
    const auto close = ended.mean(0.95f, 0.04f, 0.97f, 0.08f);
    EXPECT_GT(close[0], close[1] + 60.0f);
    sdk::ads::AdScreen::current()->pressClose();
    step(60);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    ASSERT_TRUE(CoinsAddedPopUp::instance->isOpen());
    EXPECT_EQ(Upgradepage::CheckCash(), 600);
    const Picture coins = shoot("coins-added");
    // The pop-up's gold frame stands in the middle, the menu dimmed around it.
    const auto frame = coins.mean(0.2475f, 0.4f, 0.2495f, 0.6f);  // its left edge
    EXPECT_GT(frame[0], 150.0f);
    EXPECT_LT(brightness(coins.mean(0.0f, 0.3f, 0.08f, 0.7f)), brightness(menu.mean(0.0f, 0.3f, 0.08f, 0.7f)));
    (void)gift;
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

TEST_F(RewardedVideoView, TheRatingPopUpFillsTheTappedStarsAndTheShareCloseButtonGrowsIn) {
    engine->loadSceneNow(content::kServicesScene);
    step(2);
    WelcomeGiftPage::instance->claimBtnClick();
    engine->loadSceneNow(content::kMenuScene);
    step(2);
    sdk::GameServices::answerSignIn(false);  // the game services' first question, answered
    AdManager::instance->ShowRatePopUp();
    RatePage::instance->StarClick(3);
    step(40);  // the entrance is over
    const Picture rate = shoot("rate-three-stars");
    // Stars 1 to 3 gold, 4 and 5 grey; the thank-you button under them.
    const auto third = rate.mean(0.5f - 0.005f, 0.48f, 0.5f + 0.005f, 0.5f);
    const auto fourth = rate.mean(0.584f - 0.005f, 0.48f, 0.584f + 0.005f, 0.5f);
    EXPECT_GT(third[0], third[2] + 80.0f);
    EXPECT_LT(std::abs(fourth[0] - fourth[2]), 40.0f);
    RatePage::instance->ThankYouClick();

    AdManager::instance->ShowSharePopUp();
    step(60);  // 1 s: the close button is still to come
    const Picture early = shoot("share-early");
    step(150);
    const Picture share = shoot("share");
    const float cornerEarly = brightness(early.mean(0.742f, 0.23f, 0.752f, 0.25f));
    const float cornerLate = brightness(share.mean(0.742f, 0.23f, 0.752f, 0.25f));
    EXPECT_GT(cornerLate, cornerEarly + 40.0f);
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

TEST_F(RewardedVideoView, TheSocialPanelShowsOneNetworkWithItsReward) {
    engine->loadSceneNow(content::kServicesScene);
    step(2);
    WelcomeGiftPage::instance->claimBtnClick();
    engine->loadSceneNow(content::kMenuScene);
    step(2);
    sdk::GameServices::answerSignIn(false);  // the game services' first question, answered
    AdManager::instance->ShowSocialBtns();
    step(2);
    const Picture first = shoot("social-facebook");
    AdManager::instance->HideSocialBtns();
    AdManager::instance->ShowSocialBtns();
    step(2);
    const Picture second = shoot("social-youtube");
    // Facebook's blue, then YouTube's red, in the panel at the right.
    const auto facebook = first.mean(0.86f, 0.68f, 0.94f, 0.7f);
    const auto youtube = second.mean(0.86f, 0.68f, 0.94f, 0.7f);
    EXPECT_GT(facebook[2], facebook[0] + 40.0f);
    EXPECT_GT(youtube[0], youtube[2] + 80.0f);
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

TEST_F(RewardedVideoView, TheReviveVideoCoversTheBattleAndTheMatchGoesOn) {
    engine->loadSceneNow(content::kServicesScene);
    step(2);
    WelcomeGiftPage::instance->claimBtnClick();
    engine->loadSceneNow(content::kMainScene);
    step(90);
    UIcontrol* hud = UIcontrol::Obj;
    ASSERT_NE(hud, nullptr);
    hud->ShowResuemPage();
    step(2);
    const Picture offer = shoot("revive-offer");
    hud->Watchvideobuttonclicked();
    step(30);
    const Picture video = shoot("revive-video");
    EXPECT_LT(brightness(video.mean(0.0f, 0.12f, 0.08f, 0.18f)), 40.0f);  // the page covers the battle
    EXPECT_EQ(Time::timeScale(), 0.0f);
    step(160);
    sdk::ads::AdScreen::current()->pressClose();
    step(30);
    EXPECT_FALSE(hud->Isresumepageopened);
    EXPECT_FALSE(UIcontrol::IsgamePaused);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    shoot("revive-after");
    (void)offer;
}

}  // namespace
}  // namespace kestrel
