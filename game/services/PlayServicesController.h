#pragma once
// Game services: sign-in once per process when the main menu first reports itself, the cash
// balance to the leaderboard after a won match, achievements by level number, and the service's
// leaderboard and achievement screens from the menu's buttons.
#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

class PlayServicesController : public engine::Component {
public:
    static inline PlayServicesController* instance = nullptr;
    static constexpr const char* kAuthenticatedKey = "IsGoogleAuthenticate";

    // ---- Scene values ------------------------------------------------------------------------
    /// The level at position i unlocks achievement i (a level listed twice: its first position).
    std::vector<int> UnlockAchievementsInLvls;
    std::string LeaderboardId;
    /// Ids of the ten achievements (18 characters each, from the services console).
    std::array<std::string, 10> AchievementIdSettings;

    std::array<std::string, 10> AchievementIds;
    /// The automatic sign-in was tried in this process.
    bool IsCheckedSignIn = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckAutoSignIn();
    void SignIn();
    void ShowLeaderBoards();
    void ShowAchievements();
    void Check_UnlockAchievement(int LvlNo);
    void SubmitScoreToLB(int score);

private:
    static void signInResult(bool success);
};

}  // namespace kestrel
