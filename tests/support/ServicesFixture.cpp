#include "tests/support/ServicesFixture.h"

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "engine/platform/Network.h"
#include "engine/ui/Toast.h"
#include "game/services/AdManager.h"
#include "game/services/RewardLedger.h"
#include "game/services/WelcomeGiftPage.h"
#include "sdk/ads/AdMob.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/IronSource.h"
#include "sdk/ads/VendorAds.h"

#include <algorithm>

namespace kestrel::testing {

using namespace engine;
using sdk::ads::AdRuntime;
using sdk::ads::Network;

void ServicesTest::resetAds() {
    AdRuntime::reset();
    sdk::admob::RewardBasedVideoAd::Instance().reset();
    sdk::ironsource::IronSource::Agent().reset();
    sdk::vendor::Advertisement::reset();
    // The settings are written after the resets, so the quick values are the ones left standing.
    for (Network n : {Network::IronSource, Network::AdMob, Network::Vendor}) {
        sdk::ads::NetworkSettings& s = AdRuntime::settings(n);
        s.loadSeconds = 1.0f;
        s.fillRate = 1.0f;
        s.videoSeconds = 3.0f;
        s.closeDelaySeconds = 1.0f;
    }
}

void ServicesTest::SetUp() {
    GameTest::SetUp();
    resetAds();
    allSink_ = Log::addSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    // Qualified because plain Network names the ad network enum here.
    engine::Network::force(engine::Reachability::LocalAreaNetwork);
    setLinkOpener([this](const std::string& link) {
        opened.push_back(link);
        return true;
    });
    Toast::clearLast();
}

void ServicesTest::TearDown() {
    Log::removeSink(allSink_);
    setLinkOpener(nullptr);
    engine::Network::force(std::nullopt);
    // Drops any callback a test installed, which could refer to that test's own state.
    RewardLedger::onStep = nullptr;
    GameTest::TearDown();
    resetAds();
}

void ServicesTest::enterServices() { enter(content::kServicesScene); }

void ServicesTest::enterServicesPastGift() {
    enterServices();
    // A failed assertion leaves just this helper; the calling test body carries on.
    ASSERT_NE(WelcomeGiftPage::instance, nullptr);
    WelcomeGiftPage::instance->claimBtnClick();
    frames(1);
}

int ServicesTest::count(const std::string& line) const { return int(std::count(lines_.begin(), lines_.end(), line)); }

bool ServicesTest::closeAdPage(float within) {
    // The wait is counted in frames at 60 a second, so 10 seconds allow 600. With no page up it
    // gives false at once, as it does if the page goes away while waiting.
    for (int i = 0; i < int(within * 60.0f); ++i) {
        sdk::ads::AdScreen* page = sdk::ads::AdScreen::current();
        if (!page) return false;
        if (page->closable()) {
            page->pressClose();
            frames(2);  // the close event comes in the next frame
            return true;
        }
        frames(1);
    }
    return false;
}

}  // namespace kestrel::testing
