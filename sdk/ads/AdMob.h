#pragma once
// Stand-in for the AdMob SDK: interstitials (one object per ad: create, load, show, destroy) and
// the rewarded video (one object for the app, loaded again after each show). Loads finish after the
// network's load time, with an ad or with "No fill"; events come on the main thread.
#include "sdk/ads/AdRuntime.h"

#include <functional>
#include <memory>
#include <string>

namespace kestrel::sdk::admob {

struct AdRequest {};

struct Reward {
    std::string Type = "coins";
    double Amount = 1.0;
};

class MobileAds {
public:
    static void Initialize(const std::string& appId);
    static bool initialized();
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    /// Frees the ad; no event of it arrives afterwards.
    void Destroy();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

private:
    struct State;
    std::shared_ptr<State> state_;
};

class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& Instance();

    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const;
    void Show();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdStarted;
    std::function<void(const Reward& reward)> OnAdRewarded;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

    /// Forgets handlers, loads and the loaded ad (tests begin from a fresh process).
    void reset();

private:
    bool loading_ = false;
    bool loaded_ = false;
    int generation_ = 0;
};

}  // namespace kestrel::sdk::admob
