/*
 * Plays both AdMob ad kinds on top of AdRuntime and AdScreen. LoadAd queues a delayed callback
 * that draws whether an ad was found, Show uses up the loaded ad and opens a page, and the page's
 * events come back as the public handlers. Since callbacks can outlive what they report on,
 * interstitials guard them with a weak pointer to their state, and the rewarded video with a
 * generation number. Loads requested before Initialize has run fail with "Network disabled".
 */
#include "sdk/ads/AdMob.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdScreen.h"

namespace kestrel::sdk::admob {

using ads::AdRuntime;
using ads::Network;
using engine::Log;

namespace {
bool& initializedFlag() {
    static bool on = false;
    return on;
}
bool usable() { return initializedFlag() && AdRuntime::settings(Network::AdMob).enabled; }

// Calls a handler that may be empty. It runs on a copy: a handler may destroy the ad it belongs to.
template <typename F, typename... A>
void raise(F handler, A&&... args) {
    if (handler) handler(std::forward<A>(args)...);
}
}  // namespace

void MobileAds::Initialize(const std::string& appId) {
    initializedFlag() = true;
    Log::info("AdMob initialised for {}", appId);
}

bool MobileAds::initialized() { return initializedFlag(); }

// Shared with pending callbacks, which hold it weakly. shown is never cleared, so one object can
// be shown once and the next interstitial needs a new one.
struct InterstitialAd::State {
    InterstitialAd* owner = nullptr;
    std::string unit;
    bool loading = false;
    bool loaded = false;
    bool shown = false;
};

InterstitialAd::InterstitialAd(std::string adUnitId) : state_(std::make_shared<State>()) {
    state_->owner = this;
    state_->unit = std::move(adUnitId);
}

InterstitialAd::~InterstitialAd() { Destroy(); }

void InterstitialAd::LoadAd(const AdRequest&) {
    if (!state_ || state_->loading || state_->loaded) return;
    state_->loading = true;
    std::weak_ptr<State> weak = state_;
    // Read when the load is requested: switching the network on or off during the delay does not
    // change this load's outcome.
    const bool enabled = usable();
    AdRuntime::after(AdRuntime::settings(Network::AdMob).loadSeconds, [weak, enabled] {
        std::shared_ptr<State> s = weak.lock();
        if (!s || !s->owner) return;
        // Cleared before any handler runs, so a failure handler can call LoadAd again at once.
        s->loading = false;
        if (!enabled) {
            raise(s->owner->OnAdFailedToLoad, "Network disabled");
        } else if (AdRuntime::drawFill(Network::AdMob)) {
            s->loaded = true;
            raise(s->owner->OnAdLoaded);
        } else {
            raise(s->owner->OnAdFailedToLoad, "No fill");
        }
    });
}

bool InterstitialAd::IsLoaded() const { return state_ && state_->loaded; }

void InterstitialAd::Show() {
    if (!IsLoaded() || state_->shown) return;
    state_->shown = true;
    state_->loaded = false;  // used up by its show
    std::weak_ptr<State> weak = state_;
    ads::AdScreenEvents events;
    events.opened = [weak] {
        if (auto s = weak.lock(); s && s->owner) raise(s->owner->OnAdOpening);
    };
    events.closed = [weak](bool) {
        // Delivered from the frame loop, as the SDK would, not from inside the tap.
        AdRuntime::after(0.0f, [weak] {
            if (auto s = weak.lock(); s && s->owner) raise(s->owner->OnAdClosed);
        });
    };
    if (AdRuntime::drawShowFailure(Network::AdMob) ||
        !ads::AdScreen::show(Network::AdMob, ads::AdKind::Interstitial, events))
        Log::warning("AdMob interstitial could not be shown");
}

void InterstitialAd::Destroy() {
    if (!state_) return;
    // A callback that is running holds its own strong pointer, so dropping ours may not free the
    // state; the null owner is what stops its remaining events. A second call finds no state and
    // returns.
    state_->owner = nullptr;
    state_.reset();
}

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd video;
    return video;
}

void RewardBasedVideoAd::reset() {
    // The assignment below would set the number back to 0, where old callbacks could match again.
    // With generation 3, pending callbacks captured 3 and the object goes on at 4.
    const int next = generation_ + 1;  // events still on their way belong to the old state
    *this = RewardBasedVideoAd{};
    generation_ = next;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
    if (loading_ || loaded_) return;
    loading_ = true;
    const int generation = generation_;
    const bool enabled = usable();
    Log::debug("AdMob rewarded video loading for {}", adUnitId);
    AdRuntime::after(AdRuntime::settings(Network::AdMob).loadSeconds, [this, generation, enabled] {
        if (generation != generation_) return;
        loading_ = false;
        if (!enabled) {
            raise(OnAdFailedToLoad, "Network disabled");
        } else if (AdRuntime::drawFill(Network::AdMob)) {
            loaded_ = true;
            raise(OnAdLoaded);
        } else {
            raise(OnAdFailedToLoad, "No fill");
        }
    });
}

bool RewardBasedVideoAd::IsLoaded() const { return loaded_; }

void RewardBasedVideoAd::Show() {
    if (!loaded_) return;
    // Used up before the page is tried, so a failed show needs a new load too.
    loaded_ = false;
    const int generation = generation_;
    ads::AdScreenEvents events;
    events.opened = [this, generation] {
        if (generation != generation_) return;
        raise(OnAdOpening);
        raise(OnAdStarted);
    };
    events.rewarded = [this, generation] {
        if (generation == generation_) raise(OnAdRewarded, Reward{});
    };
    // The flag for a completed video is dropped: a skipped one raises OnAdClosed as well, and only
    // OnAdRewarded tells that the reward was earned.
    events.closed = [this, generation](bool) {
        AdRuntime::after(0.0f, [this, generation] {
            if (generation == generation_) raise(OnAdClosed);
        });
    };
    if (AdRuntime::drawShowFailure(Network::AdMob) ||
        !ads::AdScreen::show(Network::AdMob, ads::AdKind::RewardedVideo, events)) {
        // The ad was used up all the same; the SDK closes it at once.
        Log::warning("AdMob rewarded video could not be shown");
        events.closed(false);
    }
}

}  // namespace kestrel::sdk::admob
