// The drop transport: bot totals by mission, release passes and returns, the tutorial battle and
// the auto-dive countdown.
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"
#include "tests/support/GameFixture.h"

namespace kestrel::testing {
namespace {

using namespace engine;

class TrammovementTest : public GameTest {
protected:
    void play(const char* tutorialFlag, int mission) {
        // Bodies land as empty stand-ins here: no fights, so no eliminations call the transport back.
        for (int c = 1; c <= 6; ++c)
            Resources::registerPrefab("AIplayer/Character" + std::to_string(c), [](GameObject&) {});
        Prefs::setString(Upgradepage::Tutorialshown, tutorialFlag);
        UIcontrol::Levelselected = mission;
        enter("Mainscene");
        ASSERT_NE(Trammovement::Obj, nullptr);
    }
    Trammovement& tram() { return *Trammovement::Obj; }
    int released() const { return int(Trammovement::Obj->Allplayers.size()); }
};

TEST_F(TrammovementTest, MissionOneReleasesAPassOfFifteenThenTheRestOnAReturn) {
    play("true", 1);
    EXPECT_EQ(UIcontrol::Obj->Totalplayersalive->text, "25");
    EXPECT_EQ(tram().Totalplayersalive, 25);
    seconds(1.9f);
    EXPECT_EQ(tram().count, 0);
    seconds(0.2f);
    EXPECT_EQ(tram().count, 1);  // the first at 2 s, then one every 3 s
    seconds(42.0f);              // the 15th leaves at 44 s and the pass ends
    EXPECT_EQ(tram().Totalplayerstocreate, 10);
    EXPECT_FALSE(tram().gameObject().activeSelf());
    EXPECT_FALSE(tram().isInvoking("CreateAIplayers"));

    tram().Createplayersagain();  // the 7th elimination calls it back
    EXPECT_TRUE(tram().gameObject().activeSelf());
    EXPECT_EQ(tram().transform().position(), tram().Initialpos);  // back to its start
    seconds(2.1f + 9 * 3.0f);
    EXPECT_EQ(tram().Totalplayerstocreate, 0);
    seconds(3.0f);  // the next step finds none left: it stops and the transport flies on
    EXPECT_FALSE(tram().isInvoking("CreateAIplayers"));
    EXPECT_TRUE(tram().gameObject().activeSelf());
    EXPECT_FALSE(tram().Dontmove);
}

TEST_F(TrammovementTest, AReturnDuringAPassDoublesTheRateUntilThePassEnds) {
    play("true", 3);
    seconds(2.1f + 3.0f);  // two released
    EXPECT_EQ(tram().count, 2);
    tram().Createplayersagain();
    EXPECT_EQ(tram().count, 0);
    // Two repeating steps now: one due 2 s after the return, the old one every 3 s.
    seconds(12.0f);
    EXPECT_GE(tram().count, 6);
    seconds(30.0f);
    EXPECT_EQ(tram().count, 15);
    EXPECT_FALSE(tram().isInvoking("CreateAIplayers"));  // the pass's end stopped both
    EXPECT_FALSE(tram().gameObject().activeSelf());
}

TEST_F(TrammovementTest, TheTutorialBattleReleasesNobodyAndStillForcesTheJump) {
    play("false", 2);
    // Placed at start-up, then one frame of flight along -X.
    EXPECT_NEAR(tram().transform().position().x, 200.0f - Trammovement::kStepPerFrame, 1e-3f);
    EXPECT_EQ(tram().transform().position().y, 100.0f);
    EXPECT_EQ(tram().transform().position().z, 300.0f);
    EXPECT_NEAR(tram().transform().eulerAngles().y, 270.0f, 0.01f);
    seconds(16.0f);
    EXPECT_EQ(released(), 0);
    EXPECT_TRUE(tram().Dontfollowplayernow);
    EXPECT_TRUE(Playercontrol::Obj->IsStartintro);
}

TEST_F(TrammovementTest, TheCountdownReadsWholeSecondsRoundedUp) {
    play("true", 2);
    EXPECT_EQ(tram().Autodivetext->text, "AUTO DIVE IN 15 SECONDS ");
    EXPECT_GE(tram().transform().position().z, 100.0f);
    EXPECT_LT(tram().transform().position().z, 1000.0f);
    seconds(14.2f);
    EXPECT_EQ(tram().Autodivetext->text, "AUTO DIVE IN 1 SECONDS ");
    EXPECT_FALSE(tram().Dontfollowplayernow);
}

TEST_F(TrammovementTest, ItFliesAFixedStepEveryFrame) {
    play("true", 2);
    const Vec3 before = tram().transform().position();
    frames(100);
    EXPECT_NEAR(math::distance(tram().transform().position(), before), 15.0f, 1e-3f);
}

}  // namespace
}  // namespace kestrel::testing
