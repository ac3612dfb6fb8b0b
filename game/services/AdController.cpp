/*
 * Shows interstitials and rewarded videos from AdMob, IronSource and a vendor SDK; the main show
 * methods try their own network first and then the others. Start has to run before videos are
 * requested, because it hooks up the handlers that keep the flags right. IsRewardVideoRequested
 * makes ShowAdmobRewardBasedVideo and ShowIronSourceRewardVideo refuse while it is set, and
 * IsVideoRewarded carries the reward from the reward event to the close event. The outcome of a
 * rewarded video then goes through Report to AdManager; interstitials report nothing.
 */
#include "game/services/AdController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/services/AdManager.h"
#include "sdk/ads/IronSource.h"

namespace kestrel {

using namespace engine;
using sdk::admob::RewardBasedVideoAd;
using sdk::ironsource::IronSource;
using sdk::ironsource::IronSourceEvents;
using sdk::vendor::Advertisement;
using sdk::vendor::ShowResult;

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

void AdController::Awake() { instance = this; }

void AdController::OnDestroy() {
    // A controller that is no longer the registered one leaves the handlers alone, because they
    // now serve the newer instance.
    if (instance != this) return;
    instance = nullptr;
    // The video object belongs to the SDK and outlives this controller, so it is not deleted here;
    // only the handlers are taken off it.
    if (AdmobRewardBasedVideo) {
        AdmobRewardBasedVideo->OnAdLoaded = nullptr;
        AdmobRewardBasedVideo->OnAdFailedToLoad = nullptr;
        AdmobRewardBasedVideo->OnAdOpening = nullptr;
        AdmobRewardBasedVideo->OnAdStarted = nullptr;
        AdmobRewardBasedVideo->OnAdRewarded = nullptr;
        AdmobRewardBasedVideo->OnAdClosed = nullptr;
        AdmobRewardBasedVideo->OnAdLeavingApplication = nullptr;
    }
    IronSourceEvents::clear();
}

void AdController::Report(bool isRewarded) {
    // Without an AdManager the result is dropped; nothing is kept for a later report.
    if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(isRewarded);
}

void AdController::Toast(std::string_view msg) {
    if (AdManager::instance) AdManager::instance->ShowToast(msg);
}

void AdController::Start() {
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;

    sdk::admob::MobileAds::Initialize(AdmobAdUnitID);
    AdmobRewardBasedVideo = &RewardBasedVideoAd::Instance();
    // The handlers reach this controller through its one-instance field, so an event that comes
    // after the services object is gone does nothing.
    RewardBasedVideoAd& video = *AdmobRewardBasedVideo;
    video.OnAdLoaded = [] { Log::info("------- Admob HandleRewardBasedVideoLoaded event received"); };
    video.OnAdFailedToLoad = [](const std::string& message) {
        AdController* c = instance;
        Log::info("-------- Admob HandleRewardBasedVideoFailedToLoad event received with message: {}", message);
        if (!c) return;
        // Cleared before the retry, because RequestAdmobRewardBasedVideo refuses while it is set.
        c->IsRequestedAdmobRewardBasedVideo = false;
        // Allows one automatic retry. The first failure finds 0, loads again and sets 1; a second
        // failure finds 1 and stops there. The count returns to 0 when a video is rewarded or
        // closed.
        if (c->RequestCount == 0) {
            c->RequestAdmobRewardBasedVideo();
            c->RequestCount = 1;
        }
    };
    video.OnAdOpening = [] {
        // Forgets the reward of the previous video, so that one closed early is not reported as
        // watched.
        if (instance) instance->IsVideoRewarded = false;
    };
    video.OnAdStarted = [] {
        if (instance) instance->IsVideoRewarded = false;
    };
    video.OnAdRewarded = [](const sdk::admob::Reward& reward) {
        AdController* c = instance;
        Log::info("------- Admob HandleRewardBasedVideoRewarded event received for {} {}", reward.Amount, reward.Type);
        if (!c) return;
        c->RequestCount = 0;
        // The reward is only noted here. HandleAdmobVideoClosed reports it, so a reward followed
        // by a close gives one report, not two.
        c->IsVideoRewarded = true;
        c->RequestAdmobRewardBasedVideo();  // refused: the flag is still set
        // Clears the way for the next load, which HandleAdmobVideoClosed starts.
        c->IsRequestedAdmobRewardBasedVideo = false;
        c->IsRewardVideoRequested = false;
    };
    video.OnAdClosed = [] {
        if (instance) instance->HandleAdmobVideoClosed();
    };
    video.OnAdLeavingApplication = [] {
        Log::info("------- Admob HandleRewardBasedVideoLeftApplication event received");
    };

    // The interstitial handlers only write to the log. No flag depends on them, since the show
    // methods ask the agent itself whether an ad is ready.
    IronSourceEvents::onInterstitialAdReadyEvent = [] { Log::info("------- IronSource Interstitial Ad Ready Event"); };
    IronSourceEvents::onInterstitialAdLoadFailedEvent = [](const sdk::ironsource::IronSourceError& e) {
        Log::info("------- IronSource Interstitial Ad Load Failed Event: {}", e.description);
    };
    IronSourceEvents::onInterstitialAdShowSucceededEvent = [] {
        Log::info("------- IronSource Interstitial Ad Show Succeeded Event");
    };
    IronSourceEvents::onInterstitialAdShowFailedEvent = [](const sdk::ironsource::IronSourceError& e) {
        Log::info("------- IronSource Interstitial Ad Show Failed Event: {}", e.description);
    };
    IronSourceEvents::onInterstitialAdClickedEvent = [] {
        Log::info("------- IronSource Interstitial Ad Clicked Event");
    };
    IronSourceEvents::onInterstitialAdOpenedEvent = [] {
        Log::info("------- IronSource Interstitial Ad Opened Event");
    };
    IronSourceEvents::onInterstitialAdClosedEvent = [] {
        Log::info("------- IronSource Interstitial Ad Closed Event");
    };

    IronSourceEvents::onRewardedVideoAdOpenedEvent = [] {
        Log::info("----- IronSource Reward video Opened event");
        // The same reset as for AdMob, needed because both networks share IsVideoRewarded.
        if (instance) instance->IsVideoRewarded = false;
    };
    IronSourceEvents::onRewardedVideoAdRewardedEvent = [](const sdk::ironsource::IronSourcePlacement&) {
        Log::info("----- IronSource Reward video rewarded event");
        if (!instance) return;
        instance->IsRewardVideoRequested = false;
        instance->IsVideoRewarded = true;
    };
    IronSourceEvents::onRewardedVideoAdClosedEvent = [] {
        AdController* c = instance;
        if (!c) return;
        Log::info("----- IronSource Reward video Closed event IsVideoRewarded={}", boolText(c->IsVideoRewarded));
        // Cleared before the report, so a show call made while AdManager handles the result is not
        // refused.
        c->IsRewardVideoRequested = false;
        Report(c->IsVideoRewarded);
    };
    IronSourceEvents::onRewardedVideoAvailabilityChangedEvent = [](bool available) {
        Log::info("----- IronSource Reward video availability changed: {}", boolText(available));
    };
    IronSourceEvents::onRewardedVideoAdStartedEvent = [] { Log::info("----- IronSource Reward video Started event"); };
    IronSourceEvents::onRewardedVideoAdEndedEvent = [] { Log::info("----- IronSource Reward video Ended event"); };
    IronSourceEvents::onRewardedVideoAdShowFailedEvent = [](const sdk::ironsource::IronSourceError& e) {
        Log::info("----- IronSource Reward video Show Failed event: {}", e.description);
        // Nothing came on screen and no close will follow: later videos must not be refused.
        if (instance) instance->IsRewardVideoRequested = false;
    };

    if (Advertisement::isSupported()) Advertisement::Initialize(VendorGameID);

    // The agent is started only after its handlers are assigned, so events raised during init
    // already find them. Each ad unit gets its own init call.
    IronSource& agent = IronSource::Agent();
    agent.init(IronSourceID, sdk::ironsource::IronSourceAdUnits::REWARDED_VIDEO);
    agent.init(IronSourceID, sdk::ironsource::IronSourceAdUnits::INTERSTITIAL);
    agent.shouldTrackNetworkState(true);
}

sdk::admob::AdRequest AdController::CreateAdRequest() {
    Log::info("----- Admobe CreateAdRequest");
    return {};
}

void AdController::ValidateIntegration() {
    Log::info("---- IronSource Validate Integration");
    IronSource::Agent().validateIntegration();
}

void AdController::OnApplicationPause(bool isPaused) {
    Log::info("----------- OnApplicationPause isPaused={}", boolText(isPaused));
    IronSource::Agent().onApplicationPause(isPaused);
}

bool AdController::IsIronSourceInterstitialAvailable() const { return IronSource::Agent().isInterstitialReady(); }
bool AdController::IsIronSourceRewardVideoAvailable() const { return IronSource::Agent().isRewardedVideoAvailable(); }
// The pointer is empty again after a failed load or a closed ad, so it is tested before the SDK is
// asked.
bool AdController::AdmobInterstitialLoaded() const { return AdmobInterstitial && AdmobInterstitial->IsLoaded(); }
bool AdController::AdmobVideoLoaded() const { return AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsLoaded(); }

// ---------------------------------------------------------------------------------------------
// Interstitials

void AdController::RequestAdmobInterstitial() {
    Log::info("----------  Admob RequestInterstitial Ad 11111111");
    // An existing object blocks a new request whether it is still loading or already loaded. The
    // failure and close handlers below reset the pointer, which makes the next request possible.
    if (AdmobInterstitial) {
        Log::info("------ Admob Ad Ready Already(interstitial) so returning");
        return;
    }
    Log::info("---------- Admob RequestInterstitial Load ad call ..");
    AdmobInterstitial = std::make_unique<sdk::admob::InterstitialAd>(AdmobAdUnitID);
    sdk::admob::InterstitialAd& ad = *AdmobInterstitial;
    ad.OnAdLoaded = [] { Log::info("------- Admob HandleAdLoaded event received"); };
    ad.OnAdFailedToLoad = [](const std::string& message) {
        Log::info("------- Admob HandleFailedToReceiveAd event received with message: {}", message);
        if (instance) instance->AdmobInterstitial.reset();
    };
    ad.OnAdOpening = [] { Log::info("------- Admob HandleAdOpened event received"); };
    ad.OnAdClosed = [] {
        Log::info("-------- Admob HandleAdClosed event received");
        if (instance) instance->AdmobInterstitial.reset();
    };
    ad.OnAdLeavingApplication = [] { Log::info("------- Admob HandleAdLeftApplication event received"); };
    // Comes last, so that the handlers are in place when the load result arrives.
    ad.LoadAd(CreateAdRequest());
}

void AdController::LoadIronSourceInterstitial() {
    const bool ready = IronSource::Agent().isInterstitialReady();
    Log::info("---- Load Ironsource Interstitial is available={}", boolText(ready));
    // Loads only when nothing is ready, so an ad already waiting is kept.
    if (!ready) IronSource::Agent().loadInterstitial();
}

void AdController::ShowAdmobInterstitialNow() {
    Log::info("---------- Show Admob Interstitial Ad call..");
    // Needs a loaded ad: the pointer is not tested here, and callers check AdmobInterstitialLoaded
    // first.
    AdmobInterstitial->Show();
}

void AdController::ShowIronSourceInterstitialNow() {
    Log::info("---- Show Ironsource Interstitial call");
    IronSource::Agent().showInterstitial();
}

void AdController::ShowAdmobInterstitial() {
    Log::info("---------- Show Admob Interstitial Ad");
    // The order is AdMob, IronSource, then the vendor if it is enabled. With none of them
    // available the call ends without showing anything.
    if (AdmobInterstitialLoaded()) {
        ShowAdmobInterstitialNow();
    } else if (IsIronSourceInterstitialAvailable()) {
        Log::info("---------- Show Irsonsource Interstitial Ad call.. as admob not ready");
        ShowIronSourceInterstitialNow();
    } else if (IsEnableVendorInterstital) {
        Log::info("---------- Show Vendor Interstitial Ad call.. as admob and ironsource not ready");
        ShowVendorAd();
    }
}

void AdController::ShowIronSourceInterstitial() {
    const bool ready = IsIronSourceInterstitialAvailable();
    Log::info("---- Show Ironsource Interstitial is Available={} vendor={}", boolText(ready),
              boolText(IsEnableVendorInterstital));
    // The same chain with the first two swapped: IronSource leads and AdMob stands in. The vendor
    // is still last and still depends on IsEnableVendorInterstital.
    if (ready) {
        ShowIronSourceInterstitialNow();
    } else if (AdmobInterstitialLoaded()) {
        Log::info("------ Show Admob Interstitial call as IronSource Failed");
        ShowAdmobInterstitialNow();
    } else if (IsEnableVendorInterstital) {
        Log::info("------ Show Vendor Interstitial call as IronSource and Admob Failed");
        ShowVendorAd();
    } else {
        Log::info("------- Interstital ads not ready to display");
    }
}

void AdController::ShowVendorAd() {
    const bool ready = Advertisement::IsReady();
    Log::info("------ ShowVendorAd IsVendorAdRequested={} ready={}", boolText(IsVendorAdRequested), boolText(ready));
    // One vendor interstitial at a time: the flag stays set from Show until the result arrives,
    // and calls in between return here. An ad that is not ready also ends the call, without trying
    // another network.
    if (IsVendorAdRequested || !ready) return;
    IsVendorAdRequested = true;
    Advertisement::Show("video", [](ShowResult result) {
        if (instance) instance->HandleVendorInterstitialResult(result);
    });
}

void AdController::HandleVendorInterstitialResult(ShowResult result) {
    // Cleared for every result, because a flag left set would make ShowVendorAd return on each
    // later call.
    IsVendorAdRequested = false;
    Log::info("------ Vendor interstitial {}", sdk::vendor::showResultName(result));
    // Finished and skipped ads need nothing more. Only a failed one, which was chosen because the
    // other networks had nothing ready, makes it worth asking them again.
    if (result != ShowResult::Failed) return;
    if (AdmobInterstitialLoaded()) {
        Log::info("------ Show Admob Interstitial call as Vendor Failed");
        ShowAdmobInterstitialNow();
    } else if (IsIronSourceInterstitialAvailable()) {
        Log::info("------ Show Ironsource Interstitial call as Vendor Failed");
        ShowIronSourceInterstitial();
    } else {
        Log::info("------ No interstitial ready after the vendor failed");
    }
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void AdController::RequestAdmobRewardBasedVideo() {
    // Set from the load request until the video fails to load, is rewarded or is closed, so it
    // covers both a load in progress and a loaded video that waits to be shown.
    if (IsRequestedAdmobRewardBasedVideo) {
        Log::info("---- Request Admob Reward based video alreay loaded so returing");
        return;
    }
    if (!AdmobRewardBasedVideo) return;
    Log::info("---------- Request Admob RewardBasedVideo Load call..");
    // Set before LoadAd, so that a failure arriving during the call can clear it. Set afterwards,
    // it would stay on and block later loads.
    IsRequestedAdmobRewardBasedVideo = true;
    AdmobRewardBasedVideo->LoadAd(CreateAdRequest(), AdmobRewardID);
}

void AdController::HandleAdmobVideoClosed() {
    Log::info("------- Admob HandleRewardBasedVideoClosed event received");
    // Passes on what the reward event left behind. A video closed halfway had the flag cleared on
    // opening and got no reward event, so false is reported.
    Report(IsVideoRewarded);
    RequestCount = 0;
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
    // Loads the next video in advance. It has to follow the clearing of
    // IsRequestedAdmobRewardBasedVideo, or the request would be refused.
    RequestAdmobRewardBasedVideo();
}

void AdController::ShowAdmobVideoNow() {
    // Callers check AdmobVideoLoaded first, which also rules out a null pointer. The flag goes up
    // before Show, so events raised by the show can clear it again.
    IsRewardVideoRequested = true;
    AdmobRewardBasedVideo->Show();
}

void AdController::ShowIronSourceVideoNow() {
    // The rewarded, closed and show-failed events each take this flag down again.
    IsRewardVideoRequested = true;
    IronSource::Agent().showRewardedVideo();
}

void AdController::ShowAdmobRewardBasedVideo() {
    // A second tap while a video is still pending ends here, without a toast and without trying
    // another network.
    if (IsRewardVideoRequested) {
        Log::info("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true");
        return;
    }
    const bool loaded = AdmobVideoLoaded();
    Log::info("--------- ShowAdmobRewardBasedVideo isloaded={}", boolText(loaded));
    if (loaded) {
        Log::info("---------- Show Admob RewardBased Video call.. ");
        ShowAdmobVideoNow();
    } else if (IsIronSourceRewardVideoAvailable()) {
        Log::info("---------- Show IronSource RewardBased Video call.. as Admob not ready ");
        ShowIronSourceVideoNow();
    } else if (IsEnableVendorReward) {
        // The vendor is tried last and without asking whether it is ready; a failure comes back
        // through HandleVendorVideoResult.
        Log::info("---------- Show Vendor RewardBased Video call.. as Admob and IronSource not ready");
        ShowVendorRewardedVideoAd();
    } else {
        // Reached only when both other networks have nothing ready and the vendor is switched off,
        // so the player gets a message instead of no reaction.
        Toast("--------- Video not ready to display");
        Log::info("-------- Show Admob Video not ready to display");
    }
}

void AdController::ShowIronSourceRewardVideo() {
    if (IsRewardVideoRequested) {
        Log::info("-------- Show IronSource Reward is returning ISRewardVideoRequested true");
        return;
    }
    const bool available = IsIronSourceRewardVideoAvailable();
    Log::info("---- Show IronSource RewardVideo available={}", boolText(available));
    // IronSource leads here and AdMob is second. Whichever is chosen, the result reaches AdManager
    // through the same Report call.
    if (available) {
        Log::info("---- Show IronSource RewardVideo call");
        ShowIronSourceVideoNow();
    } else if (AdmobVideoLoaded()) {
        Log::info("---- Show Admob RewardVideo call as IronSource Reward Failed");
        ShowAdmobVideoNow();
    } else if (IsEnableVendorReward) {
        Log::info("---- Show Vendor RewardVideo call as IronSource and Admob Reward Failed");
        ShowVendorRewardedVideoAd();
    } else {
        Toast("Video not ready to display");
        Log::info("----------- Show IronSource Video Not Ready to display");
    }
}

void AdController::ShowVendorRewardedVideoAd() {
    // This flag covers the vendor's own show, while IsRewardVideoRequested, set below, also holds
    // off the two methods that start with the other networks.
    if (IsVendorVideoRequested) return;
    Log::info("---- Show Vendor RewardVideo {}", VendorPlacementId);
    IsRewardVideoRequested = true;
    IsVendorVideoRequested = true;
    Advertisement::Show(VendorPlacementId, [](ShowResult result) {
        if (instance) instance->HandleVendorVideoResult(result);
    });
}

void AdController::HandleVendorVideoResult(ShowResult result) {
    // Both flags come down before the switch, because a fallback video started there sets
    // IsRewardVideoRequested again. Clearing it afterwards would unlock a second show during that
    // video.
    IsRewardVideoRequested = false;
    IsVendorVideoRequested = false;
    Log::info("---- Vendor RewardVideo {}", sdk::vendor::showResultName(result));
    switch (result) {
        case ShowResult::Finished: Report(true); break;
        case ShowResult::Skipped: Report(false); break;
        case ShowResult::Failed:
            // A failed show reports nothing yet. If another network has a video ready, that
            // video's close event brings the report; otherwise the player sees only the toast and
            // AdManager is not called.
            if (IsIronSourceRewardVideoAvailable()) {
                ShowIronSourceVideoNow();
            } else if (AdmobVideoLoaded()) {
                ShowAdmobVideoNow();
            } else {
                Toast("Video not ready to display");
            }
            break;
    }
}

}  // namespace kestrel
