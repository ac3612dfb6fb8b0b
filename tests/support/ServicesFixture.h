#pragma once
// The first scene's services (scheduler, adapter, ad network stand-ins, reward pop-ups) in a headless
// engine, with quick and certain ad networks, the network reachable, and links caught instead of
// opened. Each test begins as a fresh process would.
#include "sdk/ads/AdRuntime.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace kestrel::testing {

class ServicesTest : public GameTest {
public:
    /// Puts the SDK stand-ins back as a fresh process has them, with quick settings: loads of 1 s that
    /// always fill, videos of 3 s, close buttons after 1 s.
    static void resetAds();

protected:
    void SetUp() override;
    void TearDown() override;

    /// Enters the first scene (the welcome gift opens on a fresh store).
    void enterServices();
    /// Enters the first scene and claims the welcome gift.
    void enterServicesPastGift();
    /// Every log line since SetUp.
    const std::vector<std::string>& lines() const { return lines_; }
    /// How many log lines since SetUp are exactly `line`.
    int count(const std::string& line) const;
    /// Whether a page object is shown.
    static bool shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    /// Presses the ad page's close button once it can be pressed, waiting up to `within` seconds.
    bool closeAdPage(float within = 10.0f);

    std::vector<std::string> opened;  // links the game asked to open

private:
    int allSink_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace kestrel::testing
