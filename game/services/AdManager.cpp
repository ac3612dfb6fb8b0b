#include "game/services/AdManager.h"

#include "game/services/LCMoreGames.h"
#include "game/services/PlayServicesController.h"
#include "game/services/WebViewController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Links.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Toast.h"
#include "game/services/AdController.h"
#include "game/services/CallbacksController.h"
#include "game/services/CoinsAddedPopUp.h"
#include "game/services/RatePage.h"
#include "game/services/RewardLedger.h"
#include "game/services/SharePage.h"
#include "game/services/SocialBtnsController.h"
#include "game/services/WelcomeGiftPage.h"

#include <fmt/format.h>
#include <algorithm>

namespace kestrel {

using namespace engine;

namespace {

constexpr int kMenuSceneIndex = 1;

const char* boolText(bool b) { return b ? "True" : "False"; }

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::string_view pageTypeName(PageType page) {
    switch (page) {
        case PageType::Menu: return "Menu";
        case PageType::LvlSelection: return "LvlSelection";
        case PageType::Upgrade: return "Upgrade";
        case PageType::InGame: return "InGame";
        case PageType::LC: return "LC";
        case PageType::LF: return "LF";
        case PageType::PreLF: return "PreLF";
        case PageType::Characters: return "Characters";
        case PageType::Vehicles: return "Vehicles";
    }
    return "";
}

// ---------------------------------------------------------------------------------------------
// Creation and start-up

void AdManager::Awake() {
    instance = this;
    LastAdShownTime = -float(AdDelay);
    // The menu-ad document lies beside the common one; without a common address the remote
    // configuration reader puts both on the services host, when there is one.
    if (const std::size_t folder = AllCommonUrl.rfind('/'); folder != std::string::npos)
        MenuAdUrl = AllCommonUrl.substr(0, folder + 1) + std::string(menuAdDocument(Game_Category));
    // Coins earned in an earlier run and not yet paid when it ended are paid now, once.
    RewardLedger::settleAll();
}

void AdManager::OnEnable() {
    if (sceneLoadedSubscription_ >= 0) return;
    Ref<AdManager> self(this);
    sceneLoadedSubscription_ = SceneManager::subscribeSceneLoaded([self](Scene& scene, LoadSceneMode) {
        if (AdManager* ads = self.get()) ads->OnSceneLoaded(scene);
    });
}

void AdManager::OnDisable() {
    if (sceneLoadedSubscription_ < 0) return;
    SceneManager::unsubscribeSceneLoaded(sceneLoadedSubscription_);
    sceneLoadedSubscription_ = -1;
}

void AdManager::OnDestroy() {
    OnDisable();
    if (instance == this) instance = nullptr;
}

void AdManager::Start() {
    if (GameObject* loading = Loading.get()) loading->setActive(true);
    LoadFirstScene();
    gameObject().setName("AdManager");
    SetInitialAdIndex();
}

void AdManager::LoadFirstScene() {
    Log::info("------- LoadFirstScene");
    if (GameObject* loading = Loading.get()) loading->setActive(false);
    if (Prefs::hasKey(kWelcomeGiftKey)) {
        if (IsMenuLoaded) return;
        Log::info("------OpenMenuScene");
        if (GameObject* loading = Loading.get()) loading->setActive(true);
        OpenMenuScene(menuAdImg ? 0.0f : kStartupWait, false);
        return;
    }
    Log::info("------Give welcome gift");
    // Offered is owed: the gift waits in the ledger until it is claimed, or the next start pays it.
    Prefs::transaction([&] {
        Prefs::setString(kWelcomeGiftKey, "true");
        RewardLedger::owe(WelcomeGiftReward, RewardDescType::WelcomeGift);
    });
    if (WelcomeGiftPage::instance) {
        WelcomeGiftPage::instance->Open();
    } else {
        // No page to show it on: pay it and go on.
        RewardLedger::settle(WelcomeGiftReward, RewardDescType::WelcomeGift);
        LoadFirstScene();
    }
}

void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    startRoutine(OpenMenuSceneRoutine(waitTime, IsFromXml));
}

Routine AdManager::OpenMenuSceneRoutine(float waitTime, bool IsFromXml) {
    co_await wait::seconds(waitTime);
    if (IsMenuLoaded) co_return;
    Log::info("-------- CallToOpenMenuScene IsFromXml={}", boolText(IsFromXml));
    cancelInvoke("OpenMenuScene");
    SceneManager::loadScene(kMenuSceneIndex);
    IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(Scene& scene) {
    Log::info("------- OnSceneLoaded {} mode=Single", scene.name());
    // The start-up screen goes with any later scene (a run may go on past the menu at once).
    if (scene.buildIndex() != 0) {
        if (GameObject* loading = Loading.get()) loading->setActive(false);
    }
    if (scene.buildIndex() != kMenuSceneIndex) return;
    // The menu-ad page shows the downloaded picture once per process.
    if (AdInPages[0] == 1 && menuAdImg && !IsMenuAdOpened && OpenMenuAdPage) {
        OpenMenuAdPage();
        IsMenuAdOpened = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Page reports

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
    Log::warning("----- RunActions pageType={}", pageTypeName(CurrentPage));
    switch (CurrentPage) {
        case PageType::Menu:
            if (PlayServicesController* services = PlayServicesController::instance) services->CheckAutoSignIn();
            if (AdInPages[1] == 2 || AdInPages[2] == 3) RequestAd();
            RequestRewardVideo();
            break;
        case PageType::LvlSelection:
        case PageType::Characters:
        case PageType::Vehicles:
            RequestRewardVideo();
            if (AdInPages[1] == 2) ScheduleShowAd(LsAdDelay);
            break;
        case PageType::Upgrade:
            RequestRewardVideo();
            if (AdInPages[2] == 3) ScheduleShowAd(LsAdDelay);
            break;
        case PageType::InGame:
            RequestRewardVideo();
            if (AdInPages[3] == 4 || AdInPages[4] == 5 || AdInPages[5] == 6) RequestAd();
            break;
        case PageType::LC:
            isPopUpOpened = CheckAndDisplayPopUp(LvlNo);
            if (AdInPages[3] == 4) ScheduleShowAd(LcAdDelay);
            UnlockAchievements(LvlNo);
            if (score > 0) SubmitScore(score);
            break;
        case PageType::LF:
            if (AdInPages[5] == 6) ScheduleShowAd(LfAdDelay);
            break;
        case PageType::PreLF:
            if (AdInPages[4] == 5) ScheduleShowAd(PreLfAdDelay);
            break;
    }
}

void AdManager::ScheduleShowAd(float delay) {
    Ref<AdManager> self(this);
    invoke("ShowAd", delay, [self] {
        if (AdManager* ads = self.get()) ads->ShowAd();
    });
}

bool AdManager::isWifi_OR_Data_Availble() const { return Network::reachable(); }

void AdManager::ShowToast(std::string_view msg) { Toast::show(msg); }

// ---------------------------------------------------------------------------------------------
// Network rotation

void AdManager::setNextInterstitialAdIndex() {
    if (RotationAdsList.empty()) return;
    const int count = int(RotationAdsList.size());
    do {
        ++RotationAdCheckCount;
        ++AdIndexAtRAdsList;
        if (AdIndexAtRAdsList >= count) AdIndexAtRAdsList = 0;
    } while (RotationAdsList[std::size_t(AdIndexAtRAdsList)] == 0 && RotationAdCheckCount < 3);
}

void AdManager::setNextVideoAdIndex() {
    if (RotationVideoAdsList.empty()) return;
    const int count = int(RotationVideoAdsList.size());
    do {
        ++RotationVideoAdCheckCount;
        ++AdIndexAtVideoRAdsList;
        if (AdIndexAtVideoRAdsList >= count) AdIndexAtVideoRAdsList = 0;
    } while (RotationVideoAdsList[std::size_t(AdIndexAtVideoRAdsList)] == 0 && RotationVideoAdCheckCount < 3);
}

void AdManager::SetInitialAdIndex() {
    Log::info("---- SetInitialAdIndex");
    AdIndexAtRAdsList = -1;
    AdIndexAtVideoRAdsList = -1;
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void AdManager::RequestAd() {
    Log::info("-------Gameconcontroller RequestAd");
    if (!isWifi_OR_Data_Availble()) return;
    cancelInvoke("RequestAdWithDelay");
    const float due = LastAdShownTime + float(AdDelay);
    const float now = Time::time();
    if (now < due) {
        Ref<AdManager> self(this);
        invoke("RequestAdWithDelay", (due - now) * 0.5f, [self] {
            if (AdManager* ads = self.get()) ads->RequestAdWithDelay();
        });
    } else {
        RequestAdWithDelay();
    }
}

void AdManager::RequestAdWithDelay() {
    AdController* adapter = AdController::instance;
    if (!adapter) return;
    const std::vector<int>& list = RotationAdsList;
    const bool positioned = AdIndexAtRAdsList >= 0 && AdIndexAtRAdsList < int(list.size());
    const int current = positioned ? list[std::size_t(AdIndexAtRAdsList)] : 0;
    // List positions 0 and 1 also switch ironSource and AdMob loading on.
    if (list.size() >= 2 && list[1] != 0 && current == 2) adapter->RequestAdmobInterstitial();
    if (!list.empty() && list[0] != 0 && current == 1) adapter->LoadIronSourceInterstitial();
    if (contains(list, 3)) adapter->IsEnableVendorInterstital = true;
    Log::info("---- IsEnableVendorInterstital={}", boolText(adapter->IsEnableVendorInterstital));
}

void AdManager::RequestRewardVideo() {
    AdController* adapter = AdController::instance;
    if (!adapter) return;
    for (int network : RotationVideoAdsList)
        if (network == 2) adapter->RequestAdmobRewardBasedVideo();
    if (contains(RotationVideoAdsList, 3)) adapter->IsEnableVendorReward = true;
}

void AdManager::ShowAd() {
    const float now = Time::time();
    const float due = LastAdShownTime + float(AdDelay);
    const bool positioned = AdIndexAtRAdsList >= 0 && AdIndexAtRAdsList < int(RotationAdsList.size());
    const int type = positioned ? RotationAdsList[std::size_t(AdIndexAtRAdsList)] : 0;
    Log::info("------------ Show Ad ----------- AdIndexAtRAdsList={}", AdIndexAtRAdsList);
    Log::info("ShowAd time={} ReqTime To AdDisplay={} :::Adindex={} :::AdType={} :::count={}", now, due,
              AdIndexAtRAdsList, type, RotationAdsList.size());
    if (!positioned || now < due) {
        Log::error("------- Wait for addelay or Ads Not Activated");
        return;
    }
    AdController* adapter = AdController::instance;
    switch (type) {
        case 1:
            Log::info("----- Show Iron source Interstitial Ad");
            if (adapter) adapter->ShowIronSourceInterstitial();
            break;
        case 2:
            Log::info("----- Show Admobe Interstitial Ad");
            if (adapter) adapter->ShowAdmobInterstitial();
            break;
        case 3:
            if (adapter) adapter->ShowVendorAd();
            break;
        default: Log::error("----------- Ads Not Activated"); break;
    }
    LastAdShownTime = now;
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void AdManager::ShowRewardVideo(int coins, RewardType type) {
    Log::info("------------ ShowRewardVideo Ad ----------- AdIndexAtVideoRAdsList={}", AdIndexAtVideoRAdsList);
    VideoRewardCoins = coins;
    VideoRewardType = type;
    ShowVideoAtPosition();
}

void AdManager::ShowRewardVideoWithCallback(const RewardVideoCallback& SuccessCallback) {
    Log::info("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList={}",
              AdIndexAtVideoRAdsList);
    RewardSuccessEvent = SuccessCallback;
    ShowVideoAtPosition();
}

void AdManager::ShowVideoAtPosition() {
    if (AdIndexAtVideoRAdsList < 0 || AdIndexAtVideoRAdsList >= int(RotationVideoAdsList.size())) return;
    AdController* adapter = AdController::instance;
    switch (RotationVideoAdsList[std::size_t(AdIndexAtVideoRAdsList)]) {
        case 1:
            Log::info("-------- Show Iron Source reward based video");
            if (adapter) adapter->ShowIronSourceRewardVideo();
            break;
        case 2:
            Log::info("-------- Show Admob reward based video");
            if (adapter) adapter->ShowAdmobRewardBasedVideo();
            break;
        case 3:
            if (adapter) adapter->ShowVendorRewardedVideoAd();
            break;
        default: Log::error("----------- Ads Not Activated"); break;
    }
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
    if (RewardSuccessEvent) {
        // Cleared before the call: the callback may ask for the next video.
        RewardVideoCallback callback = std::move(RewardSuccessEvent);
        RewardSuccessEvent = nullptr;
        callback(isRewarded);
        return;
    }
    if (CallbacksController::instance) CallbacksController::instance->VideoRewardCallback(isRewarded);
}

// ---------------------------------------------------------------------------------------------
// Coins, pop-ups and social actions

void AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    if (coins <= 0) return;
    RewardLedger::owe(coins, TypeofDesc);
    startRoutine(AddCoinsWithDelayRoutine(waitTime, coins, TypeofDesc));
}

Routine AdManager::AddCoinsWithDelayRoutine(float waitTime, int coins, RewardDescType TypeofDesc) {
    co_await wait::seconds(waitTime);
    // Paid and struck from the ledger in one transaction, before the pop-up says so.
    if (!RewardLedger::settle(coins, TypeofDesc)) co_return;
    if (CoinsAddedPopUp::instance) CoinsAddedPopUp::instance->Open(coins, TypeofDesc);
}

bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
    const bool online = isWifi_OR_Data_Availble();
    Ref<AdManager> self(this);
    if (online && contains(RatingPopInLevels, LvlNo) && Prefs::getString(RatePage::kRatedKey) != "true") {
        invoke("ShowRatePopUp", PopUpDelayTime, [self] {
            if (AdManager* ads = self.get()) ads->ShowRatePopUp();
        });
        return true;
    }
    if (online && contains(SharingPopInLevels, LvlNo) && Prefs::getString(SharePage::kSharedKey) != "true") {
        invoke("ShowSharePopUp", PopUpDelayTime, [self] {
            if (AdManager* ads = self.get()) ads->ShowSharePopUp();
        });
        return true;
    }
    return false;
}

void AdManager::ShowRatePopUp() {
    if (RatePage::instance) RatePage::instance->Open();
}

void AdManager::ShowSharePopUp() {
    if (SharePage::instance) SharePage::instance->Open();
}

void AdManager::ShowSocialBtns() {
    if (SocialBtnsController::instance) SocialBtnsController::instance->Open();
}

void AdManager::HideSocialBtns() {
    if (SocialBtnsController::instance) SocialBtnsController::instance->Close();
}

bool AdManager::OpenLinkOrToast(std::string_view url) {
    if (openLink(url)) return true;
    Toast::show("Could not open the link");
    return false;
}

void AdManager::FacebookShare(int rewardCoins) {
    // The desktop's share sheet is the clipboard: the text and link, ready to paste.
    const std::string message = fmt::format("{} {}", ShareText, ShareUrl);
    if (Clipboard::setText(message)) {
        Toast::show("Share link copied to the clipboard");
    } else {
        Toast::show("Could not copy the share link");
    }
    if (rewardCoins > 0) AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing);
}

void AdManager::SocialAction(std::string_view url, std::string_view usedKey, int rewardCoins) {
    OpenLinkOrToast(url);
    Prefs::transaction([&] {
        Prefs::setString(usedKey, "true");
        if (rewardCoins > 0) AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing);
    });
}

void AdManager::FBLike(int rewardCoins) { SocialAction(FacebookPageUrl, "FacebookUsed", rewardCoins); }
void AdManager::YoutubeSubscribe(int rewardCoins) { SocialAction(YoutubePageUrl, "YoutubeUsed", rewardCoins); }
void AdManager::TwitterFollow(int rewardCoins) { SocialAction(TwitterPageUrl, "TwitterUsed", rewardCoins); }
void AdManager::InstagramFollow(int rewardCoins) { SocialAction(InstagramPageUrl, "InstagramUsed", rewardCoins); }

std::string_view AdManager::menuAdDocument(GameCategory category) {
    switch (category) {
        case GameCategory::Driving: return "Driving.xml";
        case GameCategory::Simulation: return "Simulation.xml";
        case GameCategory::Action: return "Action.xml";
        case GameCategory::Racing: return "Racing.xml";
        case GameCategory::Casual: return "Casual.xml";
        case GameCategory::Tapping: return "Tapping.xml";
        case GameCategory::Match3: return "Match3.xml";
        case GameCategory::Other: return "Innovative.xml";
    }
    return "Innovative.xml";
}

void AdManager::ShowLeaderBoards() {
    if (PlayServicesController* services = PlayServicesController::instance) services->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
    if (PlayServicesController* services = PlayServicesController::instance) services->ShowAchievements();
}

void AdManager::SubmitScore(int score) {
    if (PlayServicesController* services = PlayServicesController::instance) services->SubmitScoreToLB(score);
}

void AdManager::UnlockAchievements(int LvlNo) {
    if (PlayServicesController* services = PlayServicesController::instance) services->Check_UnlockAchievement(LvlNo);
}

void AdManager::ShowMoreGames() {
    if (WebViewController* web = WebViewController::instance) web->ShowMoreGames();
}

void AdManager::ShowLCMoreGames() {
    if (LCMoreGames* tiles = LCMoreGames::instance) tiles->Open();
}

void AdManager::HideLCMoreGames() {
    if (LCMoreGames* tiles = LCMoreGames::instance) tiles->Close();
}

}  // namespace kestrel
