#pragma once
// The ad scheduler of the services layer. It lives in the first scene and stays alive across
// scene loads: it decides when the start-up screen gives way to the menu, gives the welcome gift
// on first launch, tells the ad-network adapter (AdController) when to load and show interstitials
// and rewarded videos, rotates between the networks, keeps the minimum gap between interstitials,
// routes a rewarded video's result to the caller's callback or to the coin reward, and offers the
// rating and share pop-ups after a won match. Pages report themselves through RunActions; what
// happens per page is the AdInPages table and the delays, which the remote document may change.
// Every caller skips its call when no instance exists.
//
// Ad networks are numbers: 1 = ironSource, 2 = AdMob, 3 = the engine vendor's network, 0 = none.
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

enum class PageType {
    Menu = 0,
    LvlSelection = 1,
    Upgrade = 2,
    InGame = 3,
    LC = 4,     // level complete
    LF = 5,     // level fail
    PreLF = 6,  // resume offer before a fail
    Characters = 7,
    Vehicles = 8,
};

enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };

/// Why coins were given; selects the thank-you line of the coins-added pop-up.
enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };

enum class GameCategory {
    Driving = 0,
    Simulation = 1,
    Action = 2,
    Racing = 3,
    Casual = 4,
    Tapping = 5,
    Match3 = 6,
    Other = 7
};

std::string_view pageTypeName(PageType page);

/// Called once with true when the video was watched to its reward, false otherwise.
using RewardVideoCallback = std::function<void(bool)>;

class AdManager : public engine::Component {
public:
    static inline AdManager* instance = nullptr;

    /// The app's own package identifier: the store page and the menu-ad document use it.
    static constexpr std::string_view kPackageId = "com.kestrel.battleroyale";
    /// Saved key, "true" once the welcome gift has been offered.
    static constexpr std::string_view kWelcomeGiftKey = "IsGotWelcomeGift";
    /// Seconds on the start-up screen before the menu opens when no menu-ad picture arrives.
    static constexpr float kStartupWait = 8.0f;

    // ---- Settings (the scene sets them; "document" ones the remote configuration overwrites) ----
    engine::Ref<engine::GameObject> Loading;  // loading overlay of the first scene
    GameCategory Game_Category = GameCategory::Action;
    float menuAdDelay = 1.0f;
    std::string AllCommonUrl;
    std::vector<int> RatingPopInLevels;   // document
    std::vector<int> SharingPopInLevels;  // document
    std::string ShareUrl;                 // document
    float PopUpDelayTime = 1.0f;
    int WelcomeGiftReward = 0;
    int RewardToWatchAnotherVideo = 0;
    std::string RateDesc, ShareDesc;                 // document
    std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};  // document
    std::vector<int> RotationAdsList{1, 2, 3};       // document
    std::vector<int> RotationVideoAdsList{1, 2, 3};  // document
    int AdDelay = 90;                                // document; set LastAdShownTime = -AdDelay with it
    float LcAdDelay = 0, LfAdDelay = 0, PreLfAdDelay = 0, LsAdDelay = 0, UpgradeAdDelay = 0;  // document
    int RateCoins = 0, ShareCoins = 0;                                                        // document
    std::string MenuAdImgLink, MenuAdLinkTo, MgLink, ExitLink;                                // document
    std::vector<engine::SpritePtr> MgImgList;
    std::vector<std::string> MgImgLinkList, MgLinkToList;
    /// Text shared with ShareUrl.
    std::string ShareText = "Jump in and be the last one standing in Kestrel!";
    /// The makers' pages of the social buttons.
    std::string FacebookPageUrl, YoutubePageUrl, TwitterPageUrl, InstagramPageUrl;

    /// Opens the menu-ad page (set by the page that shows the menu-ad picture).
    std::function<void()> OpenMenuAdPage;

    // ---- Working state (process lifetime) ----
    int AdIndexAtRAdsList = -1, AdIndexAtVideoRAdsList = -1;
    int RotationAdCheckCount = 0, RotationVideoAdCheckCount = 0;
    float LastAdShownTime = 0.0f;
    int VideoRewardCoins = 0;
    RewardType VideoRewardType = RewardType::Coins;
    RewardVideoCallback RewardSuccessEvent;
    bool isPopUpOpened = false;
    engine::SpritePtr menuAdImg;
    bool IsMenuLoaded = false;
    bool IsMenuAdOpened = false;
    std::string MenuAdUrl;

    // ---- Called by the game's pages ----
    /// Reports that a page is shown.
    void RunActions(PageType CurrentPage, int LvlNo, int score);
    /// Shows a rewarded video and reports its result to the callback, at most once.
    virtual void ShowRewardVideoWithCallback(const RewardVideoCallback& SuccessCallback);
    /// Shows a rewarded video that pays by type when it completes.
    void ShowRewardVideo(int coins, RewardType type);
    /// True when the device reports a carrier-data or local network (engine::Network; nothing is sent).
    bool isWifi_OR_Data_Availble() const;
    void ShowToast(std::string_view msg);
    /// Waits waitTime seconds of game time, then pays coins with reward type Coins. The payment is
    /// saved as owed at once, so a game closed during the wait pays it at its next start.
    void AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);

    // Pass-throughs to the game services and the cross-promotion pages; each is skipped when its
    // controller is absent.
    void ShowLeaderBoards();
    void ShowAchievements();
    void SubmitScore(int score);
    void UnlockAchievements(int LvlNo);
    void ShowMoreGames();
    void ShowLCMoreGames();
    void HideLCMoreGames();

    void ShowRatePopUp();
    void ShowSharePopUp();
    void ShowSocialBtns();
    void HideSocialBtns();
    // Social actions: open the makers' page (or share) and pay rewardCoins after 2 s.
    void FacebookShare(int rewardCoins);
    void FBLike(int rewardCoins);
    void TwitterFollow(int rewardCoins);
    void YoutubeSubscribe(int rewardCoins);
    void InstagramFollow(int rewardCoins);

    // ---- Called by the adapter, the remote configuration and the welcome gift page ----
    void VideoWatchedSuccessfully(bool isRewarded);
    void SetInitialAdIndex();
    void OpenMenuScene(float waitTime, bool IsFromXml);
    void LoadFirstScene();

    // ---- Scheduling ----
    void RequestAd();
    void RequestAdWithDelay();
    void RequestRewardVideo();
    void ShowAd();
    bool CheckAndDisplayPopUp(int LvlNo);

    /// Opens a link through the engine's opener, with a toast when nothing could open it.
    static bool OpenLinkOrToast(std::string_view url);
    /// The menu-ad document's file name for a category.
    static std::string_view menuAdDocument(GameCategory category);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine OpenMenuSceneRoutine(float waitTime, bool IsFromXml);
    engine::Routine AddCoinsWithDelayRoutine(float waitTime, int coins, RewardDescType TypeofDesc);
    void OnSceneLoaded(engine::Scene& scene);
    void ShowVideoAtPosition();
    void ScheduleShowAd(float delay);
    void SocialAction(std::string_view url, std::string_view usedKey, int rewardCoins);
    void setNextInterstitialAdIndex();
    void setNextVideoAdIndex();

    int sceneLoadedSubscription_ = -1;
};

}  // namespace kestrel
