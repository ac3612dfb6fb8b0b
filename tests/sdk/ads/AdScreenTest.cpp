/*
 * Runs the shared ad page, and two of the ad networks' interfaces that show ads on it, against a
 * simulated runtime whose load time, video length and fill rate each test sets. A test asks for an
 * ad, runs frames until the simulated time has passed, then presses the buttons of the page that
 * AdScreen::current() returns. Results come back through callbacks that write into the test's
 * locals. The waits are counted at about 60 frames a second, so they must stay in step with the
 * seconds in the settings.
 */
#include "sdk/ads/AdScreen.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdMob.h"
#include "sdk/ads/IronSource.h"
#include "sdk/ads/VendorAds.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace kestrel::sdk::ads {
namespace {

using namespace engine;

class AdScreenTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        reset();
    }
    // The runtime and the networks are reached through static calls, so no fixture instance owns
    // their state. It is reset on both sides of a test, and again by the row loop below, where
    // SetUp does not run between rows.
    static void reset() {
        AdRuntime::reset();
        admob::RewardBasedVideoAd::Instance().reset();
        ironsource::IronSource::Agent().reset();
        ironsource::IronSourceEvents::clear();
        vendor::Advertisement::reset();
    }
};

TEST_F(AdScreenTest, ThePagePausesAndMutesTheGameAndGivesBothBack) {
    AudioListener::setVolume(0.7f);
    std::vector<std::string> events;
    AdScreenEvents e;
    e.opened = [&] { events.push_back("opened"); };
    e.rewarded = [&] { events.push_back("rewarded"); };
    e.closed = [&](bool completed) { events.push_back(completed ? "closed completed" : "closed early"); };
    AdRuntime::settings(Network::IronSource).videoSeconds = 2.0f;
    ASSERT_TRUE(AdScreen::show(Network::IronSource, AdKind::RewardedVideo, e));
    EXPECT_FALSE(AdScreen::show(Network::AdMob, AdKind::Interstitial, {}));  // one page at a time
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    const float gameClock = Time::time();
    AdScreen* page = AdScreen::current();
    // About one second of a two-second video. The 61 frames further down bring the total to 121,
    // just past the end. The page has to count time while the game's time scale is zero.
    frames(60);
    EXPECT_EQ(Time::time(), gameClock);  // the game stood still
    page->pressClose();                  // not before the end
    EXPECT_EQ(AdScreen::current(), page);
    EXPECT_TRUE(page->skippable());
    frames(61);
    EXPECT_TRUE(page->rewardGranted());
    EXPECT_FALSE(page->skippable());
    page->pressClose();
    EXPECT_EQ(AdScreen::current(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed completed"}));
    AudioListener::setVolume(1.0f);
}

TEST_F(AdScreenTest, LoadsFinishLaterMayFindNothingAndAreUsedUpByTheShow) {
    struct Row {
        float fill;
        bool enabled;
        std::string outcome;
    };
    // The outcome is both the trace label and the exact text expected: "loaded" from the success
    // callback, or the failure message.
    for (Row row : {Row{1.0f, true, "loaded"}, Row{0.0f, true, "No fill"}, Row{1.0f, false, "Network disabled"}}) {
        SCOPED_TRACE(row.outcome);
        reset();
        AdRuntime::settings(Network::AdMob).fillRate = row.fill;
        AdRuntime::settings(Network::AdMob).enabled = row.enabled;
        AdRuntime::settings(Network::AdMob).loadSeconds = 1.0f;
        admob::MobileAds::Initialize("app");
        admob::InterstitialAd ad("unit");
        std::string outcome;
        ad.OnAdLoaded = [&] { outcome = "loaded"; };
        ad.OnAdFailedToLoad = [&](const std::string& m) { outcome = m; };
        ad.LoadAd({});
        EXPECT_TRUE(outcome.empty());  // never inside the call
        // 55 frames are about 0.92 s, short of the one-second load, and ten more make about 1.08
        // s. Failures have to wait just as long as a successful load.
        frames(55);
        EXPECT_TRUE(outcome.empty());
        frames(10);
        EXPECT_EQ(outcome, row.outcome);
        EXPECT_EQ(ad.IsLoaded(), row.outcome == "loaded");
        if (!ad.IsLoaded()) continue;
        ad.Show();
        // The ad is spent as soon as it is shown, not when its page closes.
        EXPECT_FALSE(ad.IsLoaded());
        ASSERT_NE(AdScreen::current(), nullptr);
        frames(200);
        AdScreen::current()->pressClose();
        EXPECT_EQ(AdScreen::current(), nullptr);
    }
}

TEST_F(AdScreenTest, TheVendorReportsHowTheShowEnded) {
    AdRuntime::settings(Network::Vendor).loadSeconds = 0.5f;
    AdRuntime::settings(Network::Vendor).videoSeconds = 1.0f;
    AdRuntime::settings(Network::Vendor).fillRate = 1.0f;
    std::vector<vendor::ShowResult> results;
    auto record = [&](vendor::ShowResult r) { results.push_back(r); };
    vendor::Advertisement::Show("rewardedVideo", record);  // nothing ready yet
    frames(2);
    vendor::Advertisement::Initialize("game");
    frames(40);
    ASSERT_TRUE(vendor::Advertisement::IsReady());
    vendor::Advertisement::Show("rewardedVideo", record);
    AdScreen::current()->pressSkip();
    // The skipped show used up the ready ad. The wait covers another half-second load, which the
    // test does not have to ask for.
    frames(40);
    vendor::Advertisement::Show("rewardedVideo", record);
    frames(70);
    AdScreen::current()->pressClose();
    frames(2);
    EXPECT_EQ(results, (std::vector<vendor::ShowResult>{vendor::ShowResult::Failed, vendor::ShowResult::Skipped,
                                                        vendor::ShowResult::Finished}));
}

}  // namespace
}  // namespace kestrel::sdk::ads
