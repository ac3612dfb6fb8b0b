#pragma once
// Desktop stand-in of the game-services SDK: a local profile to sign in with, one leaderboard of
// the player's own scores with their dates, and achievements, all kept in its own SQLite file
// beside the game's store ("gameservices.db"). Its sign-in, leaderboard and achievement screens
// are drawn with the engine's UI over the game; an unlock shows a toast.
//
// Callbacks arrive on the main thread, inside a frame (results of reports: the next frame).
#include "engine/core/Component.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::sdk {

class GameServices {
public:
    struct Config {
        bool savedGames = false;
    };
    using Result = std::function<void(bool)>;

    // ---- The SDK's operations ------------------------------------------------------------------
    static Config defaultConfig() { return {}; }
    static void setDebugLog(bool on);
    static void initialize(const Config& config);
    /// Makes the service the active social platform.
    static void activate();
    static void setDefaultLeaderboard(const std::string& boardId);
    static bool authenticated();
    /// Silent: signs in when a profile exists, else fails. Otherwise shows the sign-in screen
    /// (declines at once when nobody is at the screen).
    static void authenticate(bool silent, Result result);
    static void showLeaderboardUI();
    static void showAchievementsUI();
    static void reportProgress(const std::string& achievementId, double progress, Result result);
    static void reportScore(std::int64_t score, const std::string& boardId, Result result);

    // ---- The stand-in's own --------------------------------------------------------------------
    /// Runs with nobody to answer a screen (headless, screenshots): a sign-in that would ask is
    /// declined without showing. Set once at start-up; reset() clears it.
    static void setNobodyAtScreen(bool nobody);
    /// Where gameservices.db is kept (empty: in memory).
    static void setDirectory(const std::filesystem::path& dir);
    /// An achievement as the console defines it: id and title.
    static void defineAchievement(const std::string& id, const std::string& title);
    struct Score {
        std::int64_t score = 0;
        std::string date;
    };
    /// The board's scores, best first.
    static std::vector<Score> scores(const std::string& boardId);
    static std::vector<std::string> unlockedAchievements();
    /// The screen showing: "", "signin", "leaderboard" or "achievements".
    static const std::string& screen();
    /// The sign-in screen's buttons (also pressed through its UI).
    static void answerSignIn(bool signIn);
    static void closeScreen();
    /// Closes the file and forgets the session (a fresh launch; tests).
    static void reset();
};

/// Runs the stand-in's pending callbacks each frame, on a keep-alive object of its own.
class GameServicesRunner final : public engine::Component {
public:
    void Update() override;
};

}  // namespace kestrel::sdk
