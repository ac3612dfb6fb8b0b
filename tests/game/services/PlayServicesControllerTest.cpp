/*
 * Checks signing in to the game services and what depends on it: the leaderboard, achievements and
 * scores. The controller asks through a simulated sign-in screen that the test answers, and a few
 * frames then carry the answer back to it. Being signed in decides the rest, since the leaderboard
 * button asks for the sign-in first, and achievements and scores sent before it are dropped.
 */
#include "engine/platform/Prefs.h"
#include "engine/ui/Toast.h"
#include "game/services/PlayServicesController.h"
#include "sdk/gameservices/GameServices.h"
#include "tests/support/RemoteServicesFixture.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

using sdk::GameServices;

class PlayServicesControllerTest : public testing::RemoteServicesTest {
protected:
    void SetUp() override {
        RemoteServicesTest::SetUp();
        buildServices();
        frames(1);
        play = PlayServicesController::instance;
        // Stops a test whose services came up without the controller, before it uses a null
        // pointer.
        ASSERT_TRUE(play);
    }
    // Relies on the automatic sign-in, which brings up its screen once per process, so it must be
    // the test's first automatic check.
    void signIn() {
        play->CheckAutoSignIn();
        GameServices::answerSignIn(true);
        frames(2);
    }
    PlayServicesController* play = nullptr;
};

TEST_F(PlayServicesControllerTest, SignInOncePerProcessThenSilently) {
    play->CheckAutoSignIn();
    EXPECT_EQ(GameServices::screen(), "signin");
    // Declining still uses up the one automatic request of this process.
    GameServices::answerSignIn(false);
    frames(2);
    // Back to the menu: no second screen in this process, and the key is unchanged.
    play->CheckAutoSignIn();
    EXPECT_EQ(GameServices::screen(), "");
    EXPECT_EQ(engine::Prefs::getString("IsGoogleAuthenticate"), "");
    // The leaderboard button asks for the sign-in instead.
    play->ShowLeaderBoards();
    EXPECT_EQ(GameServices::screen(), "signin");
    GameServices::answerSignIn(true);
    frames(2);
    EXPECT_EQ(engine::Prefs::getString("IsGoogleAuthenticate"), "true");
    // The same button leads on to the leaderboard now that the player is signed in.
    play->ShowLeaderBoards();
    EXPECT_EQ(GameServices::screen(), "leaderboard");
}

TEST_F(PlayServicesControllerTest, TheSignInAsksOnlyWhenSomebodyIsAtTheScreen) {
    struct Row {
        bool nobodyAtScreen;
        const char* screen;  // what the leaderboard button brings up, signed out
    };
    // The last row repeats the first, to show that a press with nobody at the screen does not use
    // up the request for later.
    const Row rows[] = {{false, "signin"}, {true, ""}, {false, "signin"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nobodyAtScreen);
        GameServices::setNobodyAtScreen(row.nobodyAtScreen);
        play->ShowLeaderBoards();
        EXPECT_EQ(GameServices::screen(), row.screen);
        // Closing the screen without an answer leaves the player signed out, so each row starts
        // from the same state.
        GameServices::closeScreen();
        frames(2);
        EXPECT_FALSE(GameServices::authenticated());
        EXPECT_EQ(engine::Prefs::getString("IsGoogleAuthenticate"), "");
    }
}

TEST_F(PlayServicesControllerTest, AchievementsByLevelAndScores) {
    // The position in this list picks the achievement. Level 4 is there twice and unlocks the one
    // for its first place, the second; level 7 is fourth and unlocks the fourth.
    play->UnlockAchievementsInLvls = {1, 4, 4, 7};
    // Not signed in: dropped, not queued.
    play->Check_UnlockAchievement(1);
    play->SubmitScoreToLB(500);
    frames(2);
    EXPECT_TRUE(GameServices::unlockedAchievements().empty());
    signIn();
    struct Row {
        int level;
        std::size_t unlocked;  // achievements unlocked after it
        const char* last;      // the one unlocked last
    };
    // Repeating level 4 unlocks nothing new, and level 5 is not in the list, so the count stays at
    // 1 until level 7.
    const Row rows[] = {{4, 1, "CgkIkestrel0000002"},
                        {4, 1, "CgkIkestrel0000002"},
                        {5, 1, "CgkIkestrel0000002"},
                        {7, 2, "CgkIkestrel0000004"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        play->Check_UnlockAchievement(row.level);
        frames(2);
        const auto unlocked = GameServices::unlockedAchievements();
        ASSERT_EQ(unlocked.size(), row.unlocked);
        EXPECT_EQ(unlocked.back(), row.last);
    }
    EXPECT_EQ(engine::Toast::last(), "Achievement unlocked: Five crowns");
    play->SubmitScoreToLB(1200);
    play->SubmitScoreToLB(300);
    frames(2);
    const auto scores = GameServices::scores(play->LeaderboardId);
    // Two entries, not three: the 500 sent while signed out was never delivered later.
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].score, 1200);
    EXPECT_EQ(scores[0].date, "2026-03-02");
}

}  // namespace
}  // namespace kestrel
