/*
 * Plays out the ad life cycle without a real network: requests become delayed calls through
 * AdRuntime, whose draws decide fill and show failure, and AdScreen puts up the page. Results
 * reach the game through the static IronSourceEvents handlers. Delayed calls and page callbacks
 * carry the generation they started in and do nothing once reset() has moved on. A unit must be
 * given to init before its ads load, and a loaded ad is used up by its show, failed or not.
 */
#include "sdk/ads/IronSource.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdScreen.h"

namespace kestrel::sdk::ironsource {

using ads::AdRuntime;
using ads::Network;
using engine::Log;

namespace {
// Calling an empty std::function throws std::bad_function_call, so an event without a handler is
// skipped here.
template <typename F, typename... A>
void raise(const F& handler, A&&... args) {
    if (handler) handler(std::forward<A>(args)...);
}
bool enabled() { return AdRuntime::settings(Network::IronSource).enabled; }
// A video that found no fill is asked for again after this long.
constexpr float kVideoRetrySeconds = 10.0f;
}  // namespace

// The handlers are static and not part of the agent, so IronSource::reset() leaves them in place;
// a full fresh start needs both calls.
void IronSourceEvents::clear() {
    onInterstitialAdReadyEvent = nullptr;
    onInterstitialAdLoadFailedEvent = nullptr;
    onInterstitialAdShowSucceededEvent = nullptr;
    onInterstitialAdShowFailedEvent = nullptr;
    onInterstitialAdClickedEvent = nullptr;
    onInterstitialAdOpenedEvent = nullptr;
    onInterstitialAdClosedEvent = nullptr;
    onRewardedVideoAdOpenedEvent = nullptr;
    onRewardedVideoAdClosedEvent = nullptr;
    onRewardedVideoAvailabilityChangedEvent = nullptr;
    onRewardedVideoAdStartedEvent = nullptr;
    onRewardedVideoAdEndedEvent = nullptr;
    onRewardedVideoAdRewardedEvent = nullptr;
    onRewardedVideoAdShowFailedEvent = nullptr;
}

IronSource& IronSource::Agent() {
    static IronSource agent;
    return agent;
}

void IronSource::reset() {
    // The assignment below puts generation_ back to its default 0, so the next number is worked
    // out first and restored after. From 3 the agent ends up at 4, and calls still waiting with 3
    // find a mismatch and drop out.
    const int next = generation_ + 1;
    *this = IronSource{};
    generation_ = next;
}

void IronSource::init(const std::string& appKey, const std::string& adUnit) {
    Log::info("ironSource initialised for {} ({})", appKey, adUnit);
    if (adUnit == IronSourceAdUnits::REWARDED_VIDEO && !videoUnit_) {
        videoUnit_ = true;
        loadVideo(0.0f);
    }
    if (adUnit == IronSourceAdUnits::INTERSTITIAL) interstitialUnit_ = true;
}

void IronSource::shouldTrackNetworkState(bool track) { Log::debug("ironSource network-state tracking {}", track); }

bool IronSource::isInterstitialReady() const { return interstitialReady_; }

void IronSource::loadInterstitial() {
    if (!interstitialUnit_ || interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    const int generation = generation_;
    AdRuntime::after(AdRuntime::settings(Network::IronSource).loadSeconds, [this, generation] {
        if (generation != generation_) return;
        // The flags are settled before the event goes out, so a handler can call
        // showInterstitial() on ready, or loadInterstitial() again on failure, straight away.
        interstitialLoading_ = false;
        if (enabled() && AdRuntime::drawFill(Network::IronSource)) {
            interstitialReady_ = true;
            raise(IronSourceEvents::onInterstitialAdReadyEvent);
        } else {
            raise(IronSourceEvents::onInterstitialAdLoadFailedEvent, IronSourceError{509, "No ads to show"});
        }
    });
}

void IronSource::showInterstitial() {
    if (!interstitialReady_) {
        raise(IronSourceEvents::onInterstitialAdShowFailedEvent, IronSourceError{509, "No ads to show"});
        return;
    }
    interstitialReady_ = false;
    const int generation = generation_;
    ads::AdScreenEvents events;
    events.opened = [this, generation] {
        if (generation != generation_) return;
        raise(IronSourceEvents::onInterstitialAdOpenedEvent);
        raise(IronSourceEvents::onInterstitialAdShowSucceededEvent);
    };
    events.closed = [this, generation](bool) {
        // The closed event goes through AdRuntime::after, and the generation is compared when that
        // call runs, so a reset between the page closing and the event silences it.
        AdRuntime::after(0.0f, [this, generation] {
            if (generation == generation_) raise(IronSourceEvents::onInterstitialAdClosedEvent);
        });
    };
    // A drawn failure short-circuits, so no page is put up for it. In both failures
    // interstitialReady_ is already false: the game has to load again before the next try.
    if (AdRuntime::drawShowFailure(Network::IronSource) ||
        !ads::AdScreen::show(Network::IronSource, ads::AdKind::Interstitial, events))
        raise(IronSourceEvents::onInterstitialAdShowFailedEvent, IronSourceError{520, "Show failed"});
}

bool IronSource::isRewardedVideoAvailable() const { return videoAvailable_; }

void IronSource::loadVideo(float delay) {
    if (videoLoading_ || videoAvailable_) return;
    videoLoading_ = true;
    const int generation = generation_;
    // The wait is the delay plus the load time: with loadSeconds at 2, a retry settles 12 seconds
    // after the miss.
    AdRuntime::after(delay + AdRuntime::settings(Network::IronSource).loadSeconds, [this, generation] {
        if (generation != generation_) return;
        videoLoading_ = false;
        if (enabled() && AdRuntime::drawFill(Network::IronSource)) {
            videoAvailable_ = true;
            raise(IronSourceEvents::onRewardedVideoAvailabilityChangedEvent, true);
        } else {
            // A miss raises no event, as availability was false before and still is. videoLoading_
            // has to be cleared first, or the guard in loadVideo would end the retries.
            loadVideo(kVideoRetrySeconds);
        }
    });
}

void IronSource::showRewardedVideo() {
    if (!videoAvailable_) {
        raise(IronSourceEvents::onRewardedVideoAdShowFailedEvent, IronSourceError{509, "No ads to show"});
        return;
    }
    videoAvailable_ = false;
    raise(IronSourceEvents::onRewardedVideoAvailabilityChangedEvent, false);
    const int generation = generation_;
    ads::AdScreenEvents events;
    events.opened = [this, generation] {
        if (generation != generation_) return;
        raise(IronSourceEvents::onRewardedVideoAdOpenedEvent);
        raise(IronSourceEvents::onRewardedVideoAdStartedEvent);
    };
    events.rewarded = [this, generation] {
        if (generation != generation_) return;
        raise(IronSourceEvents::onRewardedVideoAdEndedEvent);
        raise(IronSourceEvents::onRewardedVideoAdRewardedEvent, IronSourcePlacement{});
    };
    events.closed = [this, generation](bool) {
        AdRuntime::after(0.0f, [this, generation] {
            if (generation != generation_) return;
            raise(IronSourceEvents::onRewardedVideoAdClosedEvent);
            loadVideo(0.0f);  // the next one loads by itself
        });
    };
    if (AdRuntime::drawShowFailure(Network::IronSource) ||
        !ads::AdScreen::show(Network::IronSource, ads::AdKind::RewardedVideo, events)) {
        raise(IronSourceEvents::onRewardedVideoAdShowFailedEvent, IronSourceError{520, "Show failed"});
        // videoAvailable_ was cleared above, so this passes the guard and a fresh video loads in
        // place of the failed one.
        loadVideo(0.0f);
    }
}

void IronSource::onApplicationPause(bool isPaused) { Log::debug("ironSource application pause {}", isPaused); }

void IronSource::validateIntegration() {
    Log::info("ironSource integration: rewarded video unit {}, interstitial unit {}, network {}",
              videoUnit_ ? "initialised" : "missing", interstitialUnit_ ? "initialised" : "missing",
              enabled() ? "on" : "off");
}

}  // namespace kestrel::sdk::ironsource
