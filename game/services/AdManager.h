#pragma once
// The ad scheduler of the services layer. Pages report themselves through RunActions; rewarded
// videos report their result to a callback. The scheduler lives in the first scene and stays
// alive across scene loads; every caller skips its call when no instance exists.
#include "game/OneInstance.h"

#include <functional>
#include <string>
#include <string_view>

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

/// Called once with true when the video was watched to its reward, false otherwise.
using RewardVideoCallback = std::function<void(bool)>;

class AdManager : public engine::Component {
public:
    static inline AdManager* instance = nullptr;

    /// Reports that a page is shown.
    void RunActions(PageType CurrentPage, int LvlNo, int score);
    /// Shows a rewarded video and reports its result to the callback, at most once.
    virtual void ShowRewardVideoWithCallback(const RewardVideoCallback& SuccessCallback);
    /// Whether the machine has a network connection (its interfaces' state; nothing is sent).
    bool isWifi_OR_Data_Availble() const;
    /// A short message at the bottom of the screen.
    void ShowToast(const std::string& message);
    /// The game services' leaderboard and achievements screens.
    void ShowLeaderBoards();
    void ShowAchievements();

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace kestrel
