#pragma once
// The one place that talks to the three ad network SDKs (AdMob, ironSource, the engine vendor's
// network): it initialises them, loads on the scheduler's request, shows when asked, falls back to
// another network that has something ready, allows one rewarded video on screen at a time, and
// reports every rewarded video that ends to AdManager.VideoWatchedSuccessfully, once.
#include "engine/core/Component.h"
#include "sdk/ads/AdMob.h"
#include "sdk/ads/VendorAds.h"

#include <memory>
#include <string>

namespace kestrel {

class AdController : public engine::Component {
public:
    static inline AdController* instance = nullptr;

    // Settings: the ids of the maker's ad accounts.
    std::string AdmobAdUnitID = "kestrel-interstitial";
    std::string AdmobRewardID = "kestrel-rewarded";
    std::string VendorGameID = "kestrel";
    std::string IronSourceID = "6b3a91c0";
    std::string VendorPlacementId = "rewardedVideo";

    // Working state.
    std::unique_ptr<sdk::admob::InterstitialAd> AdmobInterstitial;
    sdk::admob::RewardBasedVideoAd* AdmobRewardBasedVideo = nullptr;
    bool IsVendorAdRequested = false;
    bool IsVendorVideoRequested = false;
    bool IsRequestedAdmobRewardBasedVideo = false;
    bool IsRewardVideoRequested = false;
    bool IsVideoRewarded = false;
    bool IsEnableVendorInterstital = false;
    bool IsEnableVendorReward = false;
    int RequestCount = 0;

    void RequestAdmobInterstitial();
    void LoadIronSourceInterstitial();
    void RequestAdmobRewardBasedVideo();
    void ShowAdmobInterstitial();
    void ShowIronSourceInterstitial();
    void ShowVendorAd();
    void ShowAdmobRewardBasedVideo();
    void ShowIronSourceRewardVideo();
    void ShowVendorRewardedVideoAd();
    bool IsIronSourceInterstitialAvailable() const;
    bool IsIronSourceRewardVideoAvailable() const;
    void ValidateIntegration();
    sdk::admob::AdRequest CreateAdRequest();
    /// The app went to the background or came back.
    void OnApplicationPause(bool isPaused);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool AdmobInterstitialLoaded() const;
    bool AdmobVideoLoaded() const;
    void ShowAdmobInterstitialNow();
    void ShowIronSourceInterstitialNow();
    void ShowIronSourceVideoNow();
    void ShowAdmobVideoNow();
    void HandleAdmobVideoClosed();
    void HandleVendorInterstitialResult(sdk::vendor::ShowResult result);
    void HandleVendorVideoResult(sdk::vendor::ShowResult result);
    static void Report(bool isRewarded);
    static void Toast(std::string_view msg);
};

}  // namespace kestrel
