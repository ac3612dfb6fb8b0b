/*
 * Drives rewarded videos and interstitials through the ad scheduler and its adapter, and checks
 * which network's page comes up and what the player's callback is told. A case sets how often a
 * network fills or fails through AdRuntime, requests ads, steps time until the loads are done,
 * shows one and then closes or skips its page. Time has to be stepped because loads, failures and
 * callbacks arrive in later frames, not inside the call. Each case starts from a fresh fixture,
 * already past the gift.
 */
#include "game/services/AdController.h"

#include "engine/ui/Toast.h"
#include "game/services/AdManager.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/IronSource.h"
#include "tests/support/ServicesFixture.h"

#include <vector>

namespace kestrel {
namespace {

using namespace engine;
using sdk::ads::AdRuntime;
using sdk::ads::AdScreen;
using sdk::ads::Network;

class AdControllerTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        enterServicesPastGift();
    }
    AdManager& ads() { return *AdManager::instance; }
    AdController& adapter() { return *AdController::instance; }
    // Zero stands for no ad page; otherwise it is the network's enum value, which matches the
    // numbers used in the rotation lists, so showVideo(1) is checked against IronSource and
    // showVideo(2) against AdMob.
    static int onScreen() { return AdScreen::current() ? int(AdScreen::current()->network()) : 0; }
    // Shows a video through the scheduler with the rotation's first entry `network`.
    void showVideo(int network) {
        ads().RotationVideoAdsList = {network};
        ads().SetInitialAdIndex();
        ads().ShowRewardVideoWithCallback([this](bool r) { results.push_back(r); });
    }
    // One entry per callback, in order, so comparing with {true} checks the count as well as the
    // value: a reward reported twice would give {true, true}.
    std::vector<bool> results;
};

TEST_F(AdControllerTest, AnAdmobVideoToTheEndReportsTrueOnceAndTheNextIsRequested) {
    adapter().RequestAdmobRewardBasedVideo();
    seconds(1.1f);
    showVideo(2);
    ASSERT_EQ(onScreen(), int(Network::AdMob));
    EXPECT_TRUE(adapter().IsRewardVideoRequested);
    seconds(3.1f);
    EXPECT_TRUE(AdScreen::current()->rewardGranted());
    ASSERT_TRUE(closeAdPage());
    seconds(0.5f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(adapter().IsRewardVideoRequested);
    EXPECT_TRUE(adapter().IsRequestedAdmobRewardBasedVideo);  // the next one is on its way
    seconds(1.0f);
    EXPECT_TRUE(adapter().AdmobRewardBasedVideo->IsLoaded());
    // Checked again once the next video has loaded, in case that load sets off the old callback a
    // second time.
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdControllerTest, ClosingAVideoBeforeItsRewardReportsFalse) {
    struct Row {
        int network;
    };
    for (Row row : {Row{1}, Row{2}, Row{3}}) {
        SCOPED_TRACE(row.network);
        // The three rows share one fixture, so the previous row's false has to go before the next
        // comparison.
        results.clear();
        adapter().RequestAdmobRewardBasedVideo();
        adapter().IsEnableVendorReward = true;
        seconds(11.0f);  // every network has a video by now
        showVideo(row.network);
        ASSERT_EQ(onScreen(), row.network);
        // Well short of the 3.1 seconds after which the first test finds the reward granted.
        seconds(1.0f);
        AdScreen::current()->pressSkip();
        frames(2);
        EXPECT_EQ(onScreen(), 0);
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_FALSE(adapter().IsRewardVideoRequested);
    }
}

TEST_F(AdControllerTest, AVideoComesFromTheNetworkThatHasOne) {
    AdRuntime::settings(Network::AdMob).fillRate = 0.0f;
    adapter().RequestAdmobRewardBasedVideo();
    seconds(2.5f);  // AdMob found nothing twice (one retry); ironSource has its video
    EXPECT_FALSE(adapter().AdmobRewardBasedVideo->IsLoaded());
    EXPECT_EQ(adapter().RequestCount, 1);
    // The rotation asks for AdMob, which has nothing, so the show has to move on to ironSource.
    showVideo(2);
    EXPECT_EQ(onScreen(), int(Network::IronSource));

    // Nothing anywhere: the toast, and the callback waits.
    ASSERT_TRUE(AdScreen::current());
    AdScreen::current()->pressSkip();
    frames(2);
    // Drops the false that the skip has just reported, so that an empty list below means the
    // second ask called nothing back.
    results.clear();
    showVideo(2);
    EXPECT_EQ(onScreen(), 0);
    EXPECT_EQ(Toast::last(), "--------- Video not ready to display");
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(bool(ads().RewardSuccessEvent));
}

TEST_F(AdControllerTest, ASecondRewardedShowIsRefusedWhileTheFirstIsOnScreen) {
    adapter().RequestAdmobRewardBasedVideo();
    seconds(1.1f);
    showVideo(1);
    ASSERT_EQ(onScreen(), int(Network::IronSource));
    // Kept to compare by address: a refused show must leave this very page up, not put up another
    // of the same network.
    const sdk::ads::AdScreen* first = AdScreen::current();
    adapter().ShowAdmobRewardBasedVideo();
    adapter().ShowIronSourceRewardVideo();
    EXPECT_EQ(count("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true"), 1);
    EXPECT_EQ(count("-------- Show IronSource Reward is returning ISRewardVideoRequested true"), 1);
    EXPECT_EQ(AdScreen::current(), first);
    seconds(3.1f);
    ASSERT_TRUE(closeAdPage());
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdControllerTest, AVendorInterstitialThatFailsFallsBackToAdmob) {
    AdRuntime::settings(Network::Vendor).showFailRate = 1.0f;
    adapter().RequestAdmobInterstitial();
    // The fallback needs an AdMob ad already loaded when the vendor's show fails.
    seconds(1.1f);
    ASSERT_TRUE(adapter().AdmobInterstitial->IsLoaded());
    ads().RotationAdsList = {3};
    ads().SetInitialAdIndex();
    ads().ShowAd();
    EXPECT_TRUE(adapter().IsVendorAdRequested);
    // The failure comes after ShowAd has returned, which is why the flag is still true just above
    // and cleared only here.
    frames(2);
    EXPECT_FALSE(adapter().IsVendorAdRequested);
    ASSERT_EQ(onScreen(), int(Network::AdMob));
    ASSERT_TRUE(closeAdPage());
    EXPECT_EQ(adapter().AdmobInterstitial, nullptr);  // closed ads are forgotten; the next request makes one
}

TEST_F(AdControllerTest, AnInterstitialIsUsedUpByItsShowAndAFailedLoadIsForgotten) {
    adapter().RequestAdmobInterstitial();
    // Asked again before any time has passed, so the first request is still loading and already
    // counts as taken.
    adapter().RequestAdmobInterstitial();
    EXPECT_EQ(count("------ Admob Ad Ready Already(interstitial) so returning"), 1);
    seconds(1.1f);
    adapter().ShowAdmobInterstitial();
    ASSERT_EQ(onScreen(), int(Network::AdMob));
    EXPECT_FALSE(AdScreen::current()->closable());  // the close button comes after its delay
    ASSERT_TRUE(closeAdPage());

    // Changed only after the first ad has been shown, so just the second load fails.
    AdRuntime::settings(Network::AdMob).fillRate = 0.0f;
    adapter().RequestAdmobInterstitial();
    seconds(1.1f);
    EXPECT_EQ(adapter().AdmobInterstitial, nullptr);
    adapter().ShowIronSourceInterstitial();  // nothing loaded anywhere
    EXPECT_EQ(count("------- Interstital ads not ready to display"), 1);
    EXPECT_EQ(onScreen(), 0);
}

TEST_F(AdControllerTest, AnOffNetworkIsNeverReady) {
    AdRuntime::setAllEnabled(false);
    // SetUp has already entered the services with the networks on, so the agent is reset and Start
    // run again under the new settings.
    sdk::ironsource::IronSource::Agent().reset();
    adapter().Start();
    adapter().RequestAdmobRewardBasedVideo();
    adapter().RequestAdmobInterstitial();
    // Longer than the 11 seconds that give every network a video when they are on.
    seconds(12.0f);
    EXPECT_FALSE(adapter().IsIronSourceRewardVideoAvailable());
    EXPECT_FALSE(adapter().AdmobRewardBasedVideo->IsLoaded());
    EXPECT_EQ(adapter().AdmobInterstitial, nullptr);
    showVideo(1);
    seconds(0.5f);  // the vendor network, offered last, answers in a later frame
    EXPECT_EQ(onScreen(), 0);
    EXPECT_EQ(Toast::last(), "Video not ready to display");
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// A video asked for while another ad page is up cannot start; the next ask must not be refused.
TEST_F(AdControllerTest, AVideoThatCouldNotStartDoesNotBlockTheNext) {
    adapter().LoadIronSourceInterstitial();
    seconds(1.1f);
    adapter().ShowIronSourceInterstitial();
    ASSERT_EQ(onScreen(), int(Network::IronSource));
    showVideo(1);
    // A flag left set by the failed start would make the next show return early, as in the refusal
    // test above.
    EXPECT_FALSE(adapter().IsRewardVideoRequested);
    ASSERT_TRUE(closeAdPage());
    seconds(2.0f);  // the video that was used up is replaced
    showVideo(1);
    EXPECT_EQ(onScreen(), int(Network::IronSource));
    // The interstitial came from ironSource too, so the network alone would not prove that this
    // page is the video.
    EXPECT_TRUE(AdScreen::current() && AdScreen::current()->kind() == sdk::ads::AdKind::RewardedVideo);
}

}  // namespace
}  // namespace kestrel
