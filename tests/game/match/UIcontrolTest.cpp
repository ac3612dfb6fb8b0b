/*
 * Checks the match HUD controller by entering its scene, calling its page methods or feeding it
 * input, stepping frames by hand and reading back fields, texts and sounds. UIcontrolTest gets its
 * controller from battle(), which enters the scene anew on each call, while PauseTest works on the
 * battle its base fixture has prepared and compares snapshots of the scene. Much of the state is
 * static, so order matters: choices read on entry, such as the mission and the gun, are set before
 * battle(), and counters that entry clears are set after it.
 */
#include "content/Sounds.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/bots/AIplayerbulletscript.h"
#include "game/bots/AIplayercontroller.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/services/AdManager.h"
#include "game/world/Poolmanager.h"
#include "tests/support/BotFixture.h"
#include "tests/support/GameFixture.h"

#include <algorithm>
#include <map>

namespace kestrel {
namespace {

using namespace engine;

class UIcontrolTest : public testing::GameTest {
protected:
    // Each call enters the scene again and returns the controller of that new scene, so a
    // reference kept from an earlier call must not be used afterwards. The null check cannot be an
    // ASSERT, because GoogleTest allows fatal assertions only in functions returning void.
    UIcontrol& battle() {
        enter("Mainscene");
        EXPECT_NE(UIcontrol::Obj, nullptr);
        return *UIcontrol::Obj;
    }
    // Asks for the state in the hierarchy, so an object under an inactive parent counts as hidden.
    // A null reference counts as hidden too.
    static bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    // Call it after battle(), so that the object belongs to the scene under test.
    Playercontrol& addPlayer() { return *GameObject::create("Player")->addComponent<Playercontrol>(); }
};

TEST_F(UIcontrolTest, CreationResetsTheMatchAndCountsMatchesBegun) {
    // Stale values are planted before the scene is entered; otherwise the zero and false checks
    // below could pass on mere defaults.
    UIcontrol::Noofenemieskilled = 9;
    UIcontrol::Noofheadshots = 4;
    UIcontrol::IsgamePaused = true;
    UIcontrol::Enableshoot = UIcontrol::Enablezoom = UIcontrol::CheckCrouch = true;
    UIcontrol::CheckProne = UIcontrol::CheckJump = true;

    UIcontrol& c = battle();
    EXPECT_EQ(UIcontrol::Noofenemieskilled, 0);
    EXPECT_EQ(UIcontrol::Noofheadshots, 0);
    EXPECT_FALSE(UIcontrol::IsgamePaused);
    EXPECT_FALSE(UIcontrol::Enableshoot || UIcontrol::Enablezoom || UIcontrol::CheckCrouch);
    EXPECT_TRUE(UIcontrol::CheckProne && UIcontrol::CheckJump);  // kept across matches
    EXPECT_EQ(Time::targetFrameRate(), 60);
    // Fatal on a wrong size, because the next lines index into the list.
    ASSERT_EQ(c.Allusernames.size(), 379u);
    // The trailing space belongs to the name, and the elimination line prints it unchanged.
    EXPECT_EQ(c.Allusernames[0], "Arrow9 ");
    EXPECT_EQ(c.Allusernames[2], "Shadow9");
    EXPECT_EQ(UIcontrol::Nooftimesexistedinplayarea, 1);

    // Unlike the kill counters, this count survives a new scene: the second entry takes it from 1
    // to 2.
    enter("Mainscene");
    EXPECT_EQ(UIcontrol::Nooftimesexistedinplayarea, 2);
}

TEST_F(UIcontrolTest, FirstFrameSetsUpTheHud) {
    // The gun index and the player name must be in place before battle(), since the HUD takes its
    // scope and name from them during entry.
    Upgradepage::Gunindexvalue = 7;
    Upgradepage::Initializedata();
    Prefs::setString(Upgradepage::Playername, "Marla");
    UIcontrol& c = battle();
    EXPECT_EQ(c.Sniperscope->sprite, c.Allsniperscopes[7]);
    // The scope is drawn at the pixel size of its own image, so changing guns also changes the
    // size of the rectangle.
    EXPECT_EQ(c.Sniperscope->rect().sizeDelta,
              Vec2(float(c.Allsniperscopes[7]->width), float(c.Allsniperscopes[7]->height)));
    EXPECT_TRUE(c.Ambiencesource->isPlaying());
    EXPECT_FALSE(shown(c.Chopperalertmessageobj));
    EXPECT_FALSE(shown(c.Getinbutton) || shown(c.Getoutbutton) || shown(c.Rccsetup) ||
                 shown(c.Playervehiclecontrolset));
    EXPECT_EQ(c.Totalhealthkitscollectedtext->text, "0");
    EXPECT_EQ(c.Totalenemiesskilledbyplayer->text, "0");
    EXPECT_EQ(c.Playername, "Marla");
    EXPECT_FALSE(c.Healthbarfillanimator->enabled());
}

TEST_F(UIcontrolTest, TimeAllowanceFollowsTheMission) {
    const std::pair<int, float> rows[] = {{1, 300.0f}, {2, 600.0f}, {3, 900.0f}};
    for (auto [mission, allowance] : rows) {
        SCOPED_TRACE(mission);
        // Set before battle(), because the allowance is fixed on entry. It grows by 300 seconds a
        // mission, so mission 3 gets 900.
        UIcontrol::Levelselected = mission;
        EXPECT_EQ(battle().LevelTimervalue, allowance);
    }
}

TEST_F(UIcontrolTest, TimeFormat) {
    // Fractions are cut off, not rounded: 59.99 stays at 00:59. Minutes do not roll over into
    // hours, and two digits are only the minimum width, so 6000 / 60 gives 100:00.
    const std::pair<float, const char*> rows[] = {
        {0.0f, "00:00"}, {30.0f, "00:30"}, {59.99f, "00:59"}, {61.5f, "01:01"}, {600.0f, "10:00"}, {6000.0f, "100:00"},
    };
    for (auto [seconds, shownText] : rows) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(UIcontrol::Formattime(seconds), shownText);
    }
}

TEST_F(UIcontrolTest, TimeSurvivedCountsWholeSecondsWhileThePlayIsOn) {
    UIcontrol& c = battle();
    // One frame of 1/60 s was already counted on entry, so stepping one frame less lands on 30.
    // The exact comparison works because the total advances in whole seconds.
    seconds(30.0f - 1.0f / 60.0f);  // the frame that entered the scene counted too
    EXPECT_EQ(c.Totaltimesurvied, 30.0f);
    // The match flag alone stops the count; the time scale is not touched here.
    UIcontrol::IsgamePaused = true;
    seconds(5.0f);
    EXPECT_EQ(c.Totaltimesurvied, 30.0f);
    c.ShowLevelFail();
    EXPECT_EQ(c.Totaltiemsurvivedtext->text, "00:30");
    EXPECT_EQ(c.displayMinutes, 0);
    EXPECT_EQ(c.displaySeconds, 30);
}

TEST_F(UIcontrolTest, WinPaysCashKillsAndTheMissionBonus) {
    struct Row {
        int mission, cash, kills, headshots;
        const char* shownReward;
        int paid;
    };
    // The reward shown is cash plus 2000 a kill: 300 + 3 * 2000 = 6300. The amount paid adds 25000
    // times the mission number: 6300 + 2 * 25000 = 56300. Headshots are displayed but earn
    // nothing, and the last row shows that the mission bonus is paid even when the reward reads 0.
    const Row rows[] = {
        {2, 300, 3, 1, "6300", 56300},
        {3, 150, 4, 0, "8150", 83150},
        {1, 0, 0, 0, "0", 25000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mission);
        UIcontrol::Levelselected = row.mission;
        UIcontrol& c = battle();
        // The balance carries over from row to row, so it is brought back to exactly 1000. After
        // the first row it holds 57300, and adding -56300 leaves 1000.
        Upgradepage::Addcash(-Upgradepage::CheckCash() + 1000);
        c.Totalcashcollected = row.cash;
        c.Totalenemieskilledbyplayecount = row.kills;
        UIcontrol::Noofheadshots = row.headshots;
        // A decoy: the win page must show the player's own kills, not this count of all
        // eliminations.
        UIcontrol::Noofenemieskilled = 20;

        c.ShowLevelComplete();
        EXPECT_EQ(c.Levelstatstext->text, "YOU WON");
        EXPECT_EQ(c.Nextbuttontext->text, "NEXT");
        EXPECT_EQ(c.Totalreward->text, row.shownReward);
        EXPECT_EQ(c.Totalkills->text, std::to_string(row.kills));
        EXPECT_EQ(c.Totalheadshots->text, std::to_string(row.headshots));
        EXPECT_EQ(c.Totalcashcollectedtext->text, std::to_string(row.cash));
        EXPECT_EQ(Upgradepage::CheckCash(), 1000 + row.paid);
        EXPECT_EQ(c.Totalcoinstext->text, std::to_string(1000 + row.paid));
        EXPECT_TRUE(UIcontrol::IsgamePaused);
        EXPECT_TRUE(shown(c.Levelcompleteset));
        EXPECT_FALSE(shown(c.Allcontrols));
        EXPECT_FALSE(c.Ambiencesource->isPlaying());
        EXPECT_EQ(c.Othersoundsource->clip, content::sounds::levelComplete());
        EXPECT_TRUE(c.Othersoundsource->isPlaying());
    }
}

TEST_F(UIcontrolTest, LossShowsEveryEliminationAndPaysNothing) {
    UIcontrol& c = battle();
    Upgradepage::Addcash(400);
    c.Totalcashcollected = 250;
    // The two kill counts differ on purpose. A loss shows the overall 12, where a win would show
    // the player's 2.
    UIcontrol::Noofenemieskilled = 12;
    c.Totalenemieskilledbyplayecount = 2;
    c.ShowLevelFail();
    EXPECT_EQ(c.Levelstatstext->text, "YOU LOST");
    EXPECT_EQ(c.Nextbuttontext->text, "RETRY");
    EXPECT_EQ(c.Totalkills->text, "12");
    // The 250 collected still appears in its own field, but it is neither turned into a reward nor
    // added to the balance of 400.
    EXPECT_EQ(c.Totalreward->text, "0");
    EXPECT_EQ(c.Totalcashcollectedtext->text, "250");
    EXPECT_EQ(Upgradepage::CheckCash(), 400);
    EXPECT_EQ(c.Othersoundsource->clip, content::sounds::levelFail());
    EXPECT_TRUE(shown(c.Levelcompleteset));
}

TEST_F(UIcontrolTest, ResultPagesReportToTheAdScheduler) {
    UIcontrol& c = battle();
    AdManager* ads = GameObject::create("AdManager")->addComponent<AdManager>();
    // The pages reach the scheduler through this static, so the test stops here if the new
    // component did not register itself.
    ASSERT_EQ(AdManager::instance, ads);
    c.ShowResuemPage();
    c.ShowLevelFail();
    c.ShowLevelComplete();
    std::vector<std::string> pages;
    // The scheduler is observed through its log lines. Filtering by prefix drops unrelated
    // warnings and keeps the order, which the comparison also checks.
    for (const std::string& line : warnings()) {
        if (line.starts_with("----- RunActions")) pages.push_back(line);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"----- RunActions pageType=PreLF", "----- RunActions pageType=LF",
                                               "----- RunActions pageType=LC"}));
}

TEST_F(UIcontrolTest, UnansweredReviveOfferEndsInALossAfterFiveSeconds) {
    // Without a scheduler the video button does nothing; with one that cannot reward, likewise.
    for (bool withScheduler : {false, true}) {
        SCOPED_TRACE(withScheduler);
        // A fresh scene for each turn keeps the first countdown and its loss page out of the
        // second.
        UIcontrol& c = battle();
        if (withScheduler) GameObject::create("AdManager")->addComponent<AdManager>();
        c.ShowResuemPage();
        EXPECT_TRUE(UIcontrol::IsgamePaused);
        EXPECT_TRUE(shown(c.Resumepageset));
        EXPECT_EQ(c.Othersoundsource->clip, content::sounds::revivePage());
        // Pressing the button without a reward must not stop or restart the countdown; the timings
        // below would shift if it did.
        c.Watchvideobuttonclicked();
        seconds(4.9f);
        EXPECT_TRUE(c.Isresumepageopened);
        // The image shows the share of time left: 0.1 s of 5 s is 0.02. The tolerance of 0.01
        // stands for 0.05 s, or three frames.
        EXPECT_NEAR(c.Resumefillimg->fillAmount(), 0.1f / 5.0f, 0.01f);
        EXPECT_FALSE(shown(c.Levelcompleteset));
        // Takes the total to 5.1 s, just past the limit, so the offer closes and the loss page
        // follows.
        seconds(0.2f);
        EXPECT_FALSE(c.Isresumepageopened);
        EXPECT_FALSE(shown(c.Resumepageset));
        EXPECT_EQ(c.Levelstatstext->text, "YOU LOST");
        // The countdown is full again, ready for another offer.
        EXPECT_EQ(c.timervalue, 5.0f);
    }
}

TEST_F(UIcontrolTest, AcceptedReviveRestoresTheMatch) {
    UIcontrol& c = battle();
    Playercontrol& player = addPlayer();
    // A negative start shows that the revive sets health to 50 and does not add to it, which would
    // give 46. The bar then reads 50 / 100 = 0.5.
    player.Health = -4.0f;
    player.Isdead = true;
    c.ShowResuemPage();
    seconds(1.0f);
    c.Resumegame();
    EXPECT_FALSE(c.Isresumepageopened);
    EXPECT_FALSE(shown(c.Resumepageset));
    EXPECT_FALSE(UIcontrol::IsgamePaused);
    EXPECT_EQ(player.Health, 50.0f);
    EXPECT_FALSE(player.Isdead);
    EXPECT_FLOAT_EQ(c.Healthvalue->fillAmount(), 0.5f);
    EXPECT_TRUE(shown(c.Hiteffect));
    // About four seconds of the offer were left, so six are enough to expose a countdown that is
    // still running.
    seconds(6.0f);
    EXPECT_FALSE(shown(c.Levelcompleteset));  // the countdown stopped

    // With no time allowance left, the revive buys time instead of health.
    c.LevelTimervalue = 0.0f;
    // An unusual value, so that a revive which also touched health would be noticed.
    player.Health = 10.0f;
    c.ShowResuemPage();
    c.Resumegame();
    EXPECT_EQ(c.LevelTimervalue, 60.0f);
    EXPECT_EQ(player.Health, 10.0f);
}

TEST_F(UIcontrolTest, PauseFreezesTimeUntilAResultPageOrResume) {
    UIcontrol& c = battle();
    c.Showpauseset();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(shown(c.Pauseset));
    float before = c.Totaltimesurvied;
    // Frames are still stepped here, but at time scale 0 they add no game time.
    seconds(2.0f);
    EXPECT_EQ(c.Totaltimesurvied, before);
    EXPECT_FALSE(UIcontrol::IsgamePaused);  // the pause panel leaves the match flag alone

    // A result page can open over the pause panel, so it has to close the panel and restore the
    // time scale itself.
    c.ShowLevelComplete();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(shown(c.Pauseset));
    EXPECT_TRUE(shown(c.Levelcompleteset));

    c.Showpauseset();
    c.Hidepauseset();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(shown(c.Pauseset));
}

TEST_F(UIcontrolTest, APauseAboardHoldsTheTransportItsCountdownAndThePlayer) {
    UIcontrol& c = battle();
    Trammovement& transport = *Trammovement::Obj;
    Playercontrol& player = *Playercontrol::Obj;
    seconds(4.0f);
    c.Showpauseset();
    frames(1);  // the player, held a step behind the flying transport, is put on its drop point
    const Vec3 flying = transport.transform().position();
    const Vec3 aboard = player.transform().position();
    const float left = transport.Autodivetimervalue;
    const std::string countdown = c.Autodivetext->text;
    // PAUSED stands where the countdown was.
    EXPECT_FALSE(c.Autodivetext->gameObject().activeInHierarchy());

    // Seven seconds, with every way out of the transport tried under the panel.
    const KeyCode keys[] = {KeyCode::Space, KeyCode::LeftControl};
    // Each key is held for half a second and released for another half, so that both a press and a
    // held key would be noticed. The two keys take two seconds, and the wait after the touch adds
    // five.
    for (KeyCode key : keys) {
        engine().input().pressKey(key);
        seconds(0.5f);
        engine().input().releaseKey(key);
        seconds(0.5f);
    }
    // The touch goes to the button's place on the screen, so it takes the same route through the
    // interface as a finger would.
    const Vec2 jump = screenRect(*c.Playerjumpbutton->getComponent<RectTransform>()).center();
    engine().input().touchDown(4, jump);
    frames(1);
    engine().input().touchUp(4, jump);
    seconds(5.0f);

    // Compared exactly, without tolerance, since even one step of movement under the panel counts
    // as a failure.
    EXPECT_EQ(transport.transform().position(), flying);
    EXPECT_EQ(player.transform().position(), aboard);
    EXPECT_EQ(transport.Autodivetimervalue, left);
    EXPECT_EQ(c.Autodivetext->text, countdown);
    EXPECT_FALSE(c.Hasjumped);
    EXPECT_FALSE(player.IsStartintro);
    EXPECT_FALSE(transport.Dontfollowplayernow);

    c.Hidepauseset();
    EXPECT_TRUE(c.Autodivetext->gameObject().activeInHierarchy());
    seconds(1.0f);
    // The countdown resumes from the value it was held at. The tolerance is slightly more than one
    // frame of 1/60 s.
    EXPECT_NEAR(transport.Autodivetimervalue, left - 1.0f, 0.02f);
    // The transport advances a fixed step per frame, so one second of 60 frames gives the exact
    // distance.
    EXPECT_NEAR(math::distance(transport.transform().position(), flying), 60 * Trammovement::kStepPerFrame, 1e-3f);
    EXPECT_FALSE(player.IsStartintro);
}

TEST_F(UIcontrolTest, GoingHomeFromThePausePanelLeavesTimeRunning) {
    UIcontrol& c = battle();
    c.Showpauseset();
    c.Gotohomenow();
    // The time scale belongs to the engine, not to the scene, so leaving it at 0 would freeze the
    // menu as well.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(shown(c.Loadingset));
    // The text is picked at random, so only its membership in the list can be checked.
    EXPECT_NE(std::find(c.RandomLoadingtexts.begin(), c.RandomLoadingtexts.end(), c.Loadingtext->text),
              c.RandomLoadingtexts.end());
    // The scene change is not immediate; these frames let it finish. The controller's static
    // pointer must be null once its scene is gone.
    frames(5);
    EXPECT_EQ(SceneManager::activeScene().name(), "Menu");
    EXPECT_EQ(UIcontrol::Obj, nullptr);
}

TEST_F(UIcontrolTest, LeftControlWinsOnlyWithDeveloperShortcuts) {
    UIcontrol& c = battle();
    engine().input().tapKey(KeyCode::LeftControl);
    frames(3);  // a frame with a physics step sees the key
    EXPECT_FALSE(shown(c.Levelcompleteset));

    UIcontrol::Devshortcuts = true;
    engine().input().tapKey(KeyCode::LeftControl);
    frames(3);
    EXPECT_TRUE(shown(c.Levelcompleteset));
    EXPECT_EQ(c.Levelstatstext->text, "YOU WON");
}

TEST_F(UIcontrolTest, EliminationLine) {
    UIcontrol& c = battle();
    struct Row {
        const char* killer;
        const char* died;
        int byPlayer;
        const char* line;
    };
    // Only the value 1 selects the wording with "You"; 0 and 2 both print the killer's name.
    const Row rows[] = {
        {"Marla", "Fate", 1, "You have eliminated Fate"},
        {"Shadow9", "Lance", 0, "Shadow9 has eliminated Lance"},
        {"Cyborg", "Arrow9 ", 2, "Cyborg has eliminated Arrow9 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Hidden before each row, so that the check below proves this very call showed the line.
        c.Killedtextonscreen->setActive(false);
        c.Showeliminatedtextnow(row.killer, row.died, row.byPlayer);
        EXPECT_EQ(c.Eliminatedtext->text, row.line);
        EXPECT_TRUE(shown(c.Killedtextonscreen));
    }
}

TEST_F(UIcontrolTest, InterfaceSoundsReplaceEachOther) {
    UIcontrol& c = battle();
    c.Playothersoundsource(2);
    // Lets the first sound get under way, so that the next call has something to cut off.
    frames(6);
    c.Playothersoundsource(0);
    EXPECT_EQ(c.Othersoundsource->clip, content::sounds::zoomOff());
    // Waits just past the end of the short clip; a fanfare still playing underneath would keep the
    // source busy.
    seconds(content::sounds::zoomOff()->length() + 0.05f);
    EXPECT_FALSE(c.Othersoundsource->isPlaying());  // the fanfare was cut off, not resumed
    c.Playothersoundsource(5);                      // no such clip: nothing happens
    EXPECT_EQ(c.Othersoundsource->clip, content::sounds::zoomOff());
}

TEST_F(UIcontrolTest, RefillMeterChargesOverTenMinutesThenPulses) {
    UIcontrol& c = battle();
    // Ten minutes in quarter-second frames: the meter sums frame times, whatever their length.
    auto play = [this](float s) {
        // The frame length is in microseconds, so 250000 is a quarter of a second and four frames
        // make one second.
        for (int i = 0; i < int(s * 4.0f); ++i) engine().frame(250000);
    };
    // The cast drops the broken frame: 599 frames give 149.75 s, plus the entry frame about 149.77
    // s. Divided by 600 that is 0.2496, within the tolerance of 0.25.
    play(150.0f - 1.0f / 60.0f);
    EXPECT_NEAR(c.Helathfilltimerimage->fillAmount(), 0.25f, 0.001f);
    EXPECT_FALSE(c.Isanimating);
    // Brings the total to about 600.8 s, slightly past full, so the check also shows that the fill
    // stops at 1.
    play(451.0f);
    EXPECT_FLOAT_EQ(c.Helathfilltimerimage->fillAmount(), 1.0f);
    EXPECT_TRUE(c.Isanimating);
    EXPECT_TRUE(c.Healthbarfillanimator->enabled());
}

// ---------------------------------------------------------------------------------------------
// The pause panel over a match in full swing: bots falling from the transport, a tracer in flight.

class PauseTest : public testing::BotTest {
protected:
    // What must stay the same for one object while paused. Positions and rotations are in world
    // space, so a moving parent shows up in its children too.
    struct Pose {
        bool active;
        Vec3 position;
        Quat rotation;
    };
    using Poses = std::map<const GameObject*, Pose>;
    // Every object of the battle but the pause panel, which is what changes.
    static void record(GameObject& g, Poses& out) {
        // Returning here leaves out the panel's children as well, since the recursion below is not
        // reached.
        if (UIcontrol::Obj && &g == UIcontrol::Obj->Pauseset.get()) return;
        // Inactive objects are recorded too, so one that is switched on or off during the pause is
        // caught.
        out[&g] = {g.activeInHierarchy(), g.transform().position(), g.transform().rotation()};
        for (Transform* child : g.transform().children()) record(child->gameObject(), out);
    }
    static Poses snapshot() {
        Poses out;
        for (GameObject* root : SceneManager::activeScene().rootObjects()) record(*root, out);
        return out;
    }
};

TEST_F(PauseTest, NothingOfTheMatchMovesUnderThePausePanel) {
    UIcontrol& c = *UIcontrol::Obj;
    Trammovement& tram = transport();
    tram.CreateAIplayers();
    // Guards the call to back(), which is undefined on an empty container.
    ASSERT_FALSE(tram.Allplayers.empty());
    GameObject& body = *tram.Allplayers.back();
    body.transform().setPosition(playerFeet + Vec3(0.0f, 300.0f, 0.0f));  // a long way to fall
    GameObject* tracer = Poolmanager::Obj->GetPoolobject(AIplayerfirescript::kTracerSlot);
    ASSERT_NE(tracer, nullptr);
    tracer->transform().setPositionAndRotation(playerFeet + Vec3(0.0f, 50.0f, 0.0f), math::euler(-80.0f, 0.0f, 0.0f));
    frames(10);
    // Both must still be live after ten frames; a body that had landed or a tracer returned to its
    // pool would stand still with or without a pause.
    ASSERT_TRUE(body.activeInHierarchy());
    ASSERT_TRUE(tracer->activeInHierarchy());
    const AIplayercontroller& steer = *body.getComponentInChildren<AIplayercontroller>();

    c.Showpauseset();
    frames(1);  // what follows another object catches up once
    const Poses before = snapshot();
    // Copied by value, because steer refers to the live component and would otherwise be compared
    // with itself.
    const float rotX = steer.rotX, rotY = steer.rotY;
    seconds(3.0f);
    const Poses after = snapshot();
    int changed = 0;
    for (const auto& [object, pose] : after) {
        auto was = before.find(object);
        // An object that appeared during the pause counts as changed. Positions must match
        // exactly, while rotations get a small tolerance because computing an angle between
        // quaternions brings rounding errors.
        if (was == before.end() || was->second.active != pose.active || was->second.position != pose.position ||
            math::angle(was->second.rotation, pose.rotation) > 1e-3f) {
            // Counts every change but names only the first five, so a general failure does not
            // flood the log.
            if (++changed <= 5) ADD_FAILURE() << object->name() << " changed under the pause panel";
        }
    }
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(steer.rotX, rotX);
    EXPECT_EQ(steer.rotY, rotY);

    // And they were moving: the match goes on from where it stopped.
    const Vec3 falling = body.transform().position();
    const Vec3 flying = tracer->transform().position();
    c.Hidepauseset();
    frames(2);
    EXPECT_GT(math::distance(body.transform().position(), falling), 0.1f);
    // The tracer moves a fixed step per frame, so two frames give an exact distance; for the
    // falling body a lower bound is enough.
    EXPECT_NEAR(math::distance(tracer->transform().position(), flying), 2 * AIplayerbulletscript::kStep, 1e-3f);
}

}  // namespace
}  // namespace kestrel
