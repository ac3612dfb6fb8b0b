#pragma once
// Stand-in for the ironSource SDK: one agent for the app, initialised per ad unit. Interstitials
// load when asked; rewarded videos load by themselves after initialisation and after each show, and
// report their availability. Events are the static handlers of IronSourceEvents, on the main thread.
#include "sdk/ads/AdRuntime.h"

#include <functional>
#include <string>

namespace kestrel::sdk::ironsource {

struct IronSourceAdUnits {
    static constexpr const char* REWARDED_VIDEO = "rewardedvideo";
    static constexpr const char* INTERSTITIAL = "interstitial";
};

struct IronSourceError {
    int code = 0;
    std::string description;
};

struct IronSourcePlacement {
    std::string name = "DefaultRewardedVideo";
    std::string rewardName = "coins";
    int rewardAmount = 1;
};

struct IronSourceEvents {
    static inline std::function<void()> onInterstitialAdReadyEvent;
    static inline std::function<void(const IronSourceError&)> onInterstitialAdLoadFailedEvent;
    static inline std::function<void()> onInterstitialAdShowSucceededEvent;
    static inline std::function<void(const IronSourceError&)> onInterstitialAdShowFailedEvent;
    static inline std::function<void()> onInterstitialAdClickedEvent;
    static inline std::function<void()> onInterstitialAdOpenedEvent;
    static inline std::function<void()> onInterstitialAdClosedEvent;

    static inline std::function<void()> onRewardedVideoAdOpenedEvent;
    static inline std::function<void()> onRewardedVideoAdClosedEvent;
    static inline std::function<void(bool available)> onRewardedVideoAvailabilityChangedEvent;
    static inline std::function<void()> onRewardedVideoAdStartedEvent;
    static inline std::function<void()> onRewardedVideoAdEndedEvent;
    static inline std::function<void(const IronSourcePlacement&)> onRewardedVideoAdRewardedEvent;
    static inline std::function<void(const IronSourceError&)> onRewardedVideoAdShowFailedEvent;

    /// Drops every handler.
    static void clear();
};

class IronSource {
public:
    static IronSource& Agent();

    void init(const std::string& appKey, const std::string& adUnit);
    void shouldTrackNetworkState(bool track);
    bool isInterstitialReady() const;
    void loadInterstitial();
    void showInterstitial();
    bool isRewardedVideoAvailable() const;
    void showRewardedVideo();
    void onApplicationPause(bool isPaused);
    void validateIntegration();

    /// Forgets the initialisation and the loaded ads (tests begin from a fresh process).
    void reset();

private:
    void loadVideo(float delay);

    bool videoUnit_ = false;
    bool interstitialUnit_ = false;
    bool interstitialLoading_ = false;
    bool interstitialReady_ = false;
    bool videoLoading_ = false;
    bool videoAvailable_ = false;
    int generation_ = 0;
};

}  // namespace kestrel::sdk::ironsource
