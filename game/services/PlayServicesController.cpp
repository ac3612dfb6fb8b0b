/*
 * Signs the player in to the game service and passes on scores, achievements and requests for its
 * screens. Start has to run before achievements are reported, as it initialises the service and
 * fills AchievementIds. Reports are sent only while the player is authenticated; otherwise they
 * are dropped here, not queued. The saved key records that a sign-in once succeeded and decides
 * how CheckAutoSignIn tries the next one.
 */
#include "game/services/PlayServicesController.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "sdk/gameservices/GameServices.h"

#include <algorithm>

namespace kestrel {

using engine::Log;
using engine::Prefs;
using sdk::GameServices;

void PlayServicesController::Awake() { instance = this; }

void PlayServicesController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayServicesController::Start() {
    const GameServices::Config config = GameServices::defaultConfig();
    GameServices::setDebugLog(true);
    GameServices::initialize(config);
    GameServices::activate();
    GameServices::setDefaultLeaderboard(LeaderboardId);
    Log::info("---------- play services authenticated={}", GameServices::authenticated() ? "True" : "False");
    // AchievementIds is the copy that reports read; changing the settings after this point has no
    // effect on them.
    for (std::size_t i = 0; i < AchievementIds.size(); ++i) AchievementIds[i] = AchievementIdSettings[i];
}

// Static and free of members, so an answer arriving after the component is destroyed does no harm.
// A failure leaves an earlier "true" in place, and the next launch still takes the background
// path.
void PlayServicesController::signInResult(bool success) {
    if (success) {
        Log::info(" Signed in!");
        Prefs::setString(kAuthenticatedKey, "true");
    } else {
        Log::info("sign-in failed");
    }
}

void PlayServicesController::CheckAutoSignIn() {
    if (IsCheckedSignIn) return;
    Log::info("----------------CheckAutoSignIn 111111");
    // Without an earlier success the ordinary sign-in is used; with one, the background attempt
    // below.
    if (Prefs::getString(kAuthenticatedKey) != "true") {
        Log::info("----------------CheckAutoSignIn 222222222");
        SignIn();
    } else {
        Log::info("----------------CheckAutoSignIn 333333");
        Log::info("------------ Google Authenticating in background");
        GameServices::authenticate(true, signInResult);
    }
    // Set whatever the outcome, so a failed attempt is not repeated automatically; the menu
    // buttons can still call SignIn.
    IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() {
    Log::info("----------- playservices 111111111");
    if (GameServices::authenticated()) return;
    Log::info("----------- playservices 222222222");
    GameServices::authenticate(false, signInResult);
}

void PlayServicesController::ShowLeaderBoards() {
    Log::info("ShowLeaderBoards called");
    if (GameServices::authenticated()) {
        GameServices::showLeaderboardUI();
    } else {
        // Only starts the sign-in. The leaderboard does not follow by itself, so the player has to
        // press the button again.
        SignIn();
        Log::info("Cannot show leaderboard: not authenticated");
    }
}

void PlayServicesController::ShowAchievements() {
    Log::info("ShowAchievements called");
    if (GameServices::authenticated()) {
        GameServices::showAchievementsUI();
    } else {
        SignIn();
        Log::info("Cannot show Achievements, not logged in");
    }
}

void PlayServicesController::Check_UnlockAchievement(int LvlNo) {
    Log::info("--------------- CheckUnlockAchievement 1111 lvlno={}", LvlNo);
    const auto it = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
    if (it == UnlockAchievementsInLvls.end()) return;
    // The position in the level list is the achievement's index: with levels 5, 10, 15, level 10
    // gives 1. The list may be longer than the ten ids, hence the bound below.
    const std::size_t i = std::size_t(it - UnlockAchievementsInLvls.begin());
    Log::info("--------------- CheckUnlockAchievement 22222222 indx={}", i);
    if (i >= AchievementIds.size() || !GameServices::authenticated()) return;
    GameServices::reportProgress(AchievementIds[i], 100.0,
                                 [](bool ok) { Log::info("Achievement unlocked {}", ok ? "True" : "False"); });
}

void PlayServicesController::SubmitScoreToLB(int score) {
    if (!GameServices::authenticated()) return;
    GameServices::reportScore(std::int64_t(score), LeaderboardId,
                              [](bool ok) { Log::info("Score submitted to LB {}", ok ? "True" : "False"); });
}

}  // namespace kestrel
