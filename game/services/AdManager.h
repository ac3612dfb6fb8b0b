#pragma once
// The ad scheduler of the services layer. Pages report themselves through RunActions; rewarded
// videos report their result to a callback. The scheduler lives in the first scene and stays
// alive across scene loads; every caller skips its call when no instance exists.
#include "engine/render/Sprite.h"
#include "game/OneInstance.h"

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

std::string_view pageTypeName(PageType page);

// ---- Remote configuration: the game's category, which picks the menu-ad document ------------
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

/// Called once with true when the video was watched to its reward, false otherwise.
using RewardVideoCallback = std::function<void(bool)>;

class AdManager : public engine::Component {
public:
    static inline AdManager* instance = nullptr;

    /// Reports that a page is shown.
    void RunActions(PageType CurrentPage, int LvlNo, int score);
    /// Shows a rewarded video and reports its result to the callback, at most once.
    void ShowRewardVideoWithCallback(const RewardVideoCallback& SuccessCallback);
    /// Whether the machine has a network connection (its interfaces' state; nothing is sent).
    bool isWifi_OR_Data_Availble() const;
    /// A short message at the bottom of the screen.
    void ShowToast(const std::string& message);

    // ---- Remote configuration (XMLReader writes these; initial values are the built-in ones) ----
    GameCategory Game_Category = GameCategory::Action;
    /// Addresses of the common and the menu-ad document; empty: not fetched.
    std::string AllCommonUrl;
    std::string MenuAdUrl;
    std::vector<int> RatingPopInLevels;
    std::vector<int> SharingPopInLevels;
    int RateCoins = 0;
    int ShareCoins = 0;
    std::vector<int> RotationAdsList{1, 2, 3};
    std::vector<int> RotationVideoAdsList{1, 2, 3};
    std::string RateDesc;
    std::string ShareDesc;
    float LcAdDelay = 0.0f;
    float LfAdDelay = 0.0f;
    float PreLfAdDelay = 0.0f;
    float LsAdDelay = 0.0f;
    float UpgradeAdDelay = 0.0f;
    int AdDelay = 90;
    float LastAdShownTime = -90.0f;
    std::string ShareUrl;
    std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};
    std::string MenuAdImgLink;
    std::string MenuAdLinkTo;
    std::string MgLink;
    std::string ExitLink;
    std::vector<std::string> MgImgLinkList;
    std::vector<std::string> MgLinkToList;
    /// Same length as MgImgLinkList; an entry is null until its picture arrives.
    std::vector<engine::SpritePtr> MgImgList;
    engine::SpritePtr menuAdImg;
    float menuAdDelay = 1.0f;
    bool IsMenuLoaded = false;
    /// Both rotation positions start over (after new rotation lists).
    void SetInitialAdIndex();
    /// Opens the menu scene after waitTime seconds unless it was already opened.
    void OpenMenuScene(float waitTime, bool IsFromXml);
    /// The menu-ad document's file name for a category.
    static std::string_view menuAdDocument(GameCategory category);
    // ---- end of the remote configuration's block --------------------------------------------

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace kestrel
