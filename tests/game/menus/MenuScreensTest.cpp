#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/ProcessState.h"
#include "game/match/DemosceneScript.h"
#include "game/match/Enterplayername.h"
#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Desktopsettings.h"
#include "game/menus/Menupage.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Settingspage.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/services/AdManager.h"
#include "sdk/car/CarController.h"
#include "tests/support/MenuFixture.h"

#include <string>

namespace kestrel {
namespace {

using namespace engine;

class MenuScreensTest : public testing::MenuTest {
protected:
    // The menu as a fresh installation first shows it: the name entry over the menu.
    void firstLaunch() { enter("Menu"); }
    // The menu once the tutorial is behind the player.
    void returning() {
        // The tutorial flag is written after this call and before the scene is entered, so it
        // stands as "true" when the menu opens, whatever the call has stored.
        Upgradepage::Initializedata();
        Prefs::setString(Upgradepage::Tutorialshown, "true");
        enter("Menu");
    }
    // The lookup is used unchecked, so the missions page has to be open, as openMissions leaves
    // it.
    static GameObject& card(int mission) { return *shown("Missioncard" + std::to_string(mission)); }
    // Searches under one parent, since the three cards share their part names, and gives null when
    // there is no such part. partShown counts that as not shown; a test that taps a part needs it
    // to exist.
    static GameObject* part(GameObject& parent, const char* name) {
        Transform* t = parent.transform().find(name);
        return t ? &t->gameObject() : nullptr;
    }
    static bool partShown(GameObject& parent, const char* name) {
        GameObject* g = part(parent, name);
        return g && g->activeInHierarchy();
    }
    void openMissions() {
        tap("Playbutton");
        seconds(1.0f);  // in, and every card popped up
        // A failed ASSERT leaves this helper alone, not the test that called it, which then runs
        // on.
        ASSERT_NE(Missionselectionpage::Obj, nullptr);
        ASSERT_TRUE(Missionselectionpage::Obj->gameObject().activeInHierarchy());
    }
};

// A video the player watches to the end (or, with completes false, closes early).
class StandinAds : public AdManager {
public:
    bool completes = true;
    // Counts each request, also those closed early, so a test can tell a refused reward from a tap
    // that asked for nothing.
    int shown = 0;
    void ShowRewardVideoWithCallback(const RewardVideoCallback& callback) override {
        ++shown;
        // The answer comes inside the request itself, so no time has to be stepped between asking
        // for a video and its result.
        if (callback) callback(completes);
    }
};

TEST_F(MenuScreensTest, NamesAreCleanedBeforeTheyAreCountedAndStored) {
    struct Row {
        const char* typed;
        const char* stored;
    };
    // Spaces are trimmed at the ends and runs of them become one; control characters go, but a tab
    // turns into a space. The limit of 16 counts characters, not bytes: the 26 letters stop at
    // "p", and of the 17 three-byte characters 16 stay, which is 48 bytes. The literal before
    // "Bob" is split because a hex escape takes in all hex digits after it, and B is one.
    const Row rows[] = {
        {"Ali", "Ali"},
        {"  Ana   Lee  ", "Ana Lee"},
        {"\x01\x02"
         "Bob\x07\x1b",
         "Bob"},
        {"Tab\tbed", "Tab bed"},
        {"Zo\xc3\xab", "Zo\xc3\xab"},
        {"    ", ""},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
        {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
         "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
         "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
         "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"},
        {"Ab\xc3", "Ab"},  // a cut-off character at the end
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(Enterplayername::Cleanname(row.typed), row.stored);
    }
    EXPECT_EQ(Enterplayername::Cleanname(std::string(200, 'k')), std::string(16, 'k'));
}

TEST_F(MenuScreensTest, TheNameEntryRefusesShortNamesAndStoresTheOthers) {
    struct Row {
        std::string typed;
        bool accepted;
        std::string stored;
    };
    // The length is judged after cleaning, and three characters are enough: " A  l " becomes "A l"
    // and passes, while " A   " becomes "A" and is refused. A refused name leaves the stored one
    // as it was, here the single space set at the start of each round.
    const Row rows[] = {
        {"Al", false, " "},
        {"     ", false, " "},
        {" A   ", false, " "},
        {" A  l ", true, "A l"},
        {"Ali", true, "Ali"},
        {"  Kit  Ray ", true, "Kit Ray"},
        {std::string(200, 'w'), true, std::string(16, 'w')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // An accepted name from the row before would still be stored, so both preferences are put
        // back before the scene is entered again.
        Prefs::setString(Upgradepage::Playername, " ");
        Prefs::setString(Upgradepage::Tutorialshown, "false");
        firstLaunch();
        ASSERT_TRUE(isShown("Enterplayername"));
        EXPECT_FALSE(isShown("Validatetxt"));
        EXPECT_FALSE(Menupage::Obj->gameObject().activeInHierarchy());  // the pre-menu hid the menu
        type("Playernamefield", row.typed);
        tap("Continuebutton");
        EXPECT_EQ(Prefs::getString(Upgradepage::Playername), row.stored);
        EXPECT_EQ(isShown("Validatetxt"), !row.accepted);
        EXPECT_EQ(isShown("Enterplayername"), !row.accepted);
        EXPECT_EQ(isShown("Premenu"), row.accepted);
    }
}

TEST_F(MenuScreensTest, AnAcceptedNameStartsTheTutorialTwoSecondsLater) {
    firstLaunch();
    type("Playernamefield", "Ali");
    tap("Continuebutton");
    // At 60 frames a second this is 117 frames, and the four after the first check make 121, so
    // the two checks stand on either side of the 120 frames that two seconds take.
    seconds(1.95f);
    EXPECT_FALSE(isShown("Loadingset"));
    frames(4);
    ASSERT_TRUE(isShown("Loadingset"));
    EXPECT_EQ(shown("Loadingheadline")->getComponent<Text>()->text, "STARTING TUTORIAL");
    EXPECT_FALSE(isShown("Loadingnumbertext"));
    EXPECT_FALSE(isShown("Loadingplayerstext"));
    // How many frames the load takes is not fixed, so they are stepped one by one, for ten seconds
    // at most. If the scene has not come by then, the check below fails instead of the test
    // hanging.
    for (int i = 0; i < 600 && SceneManager::activeScene().name() != "Mainscene"; ++i) frames(1);
    EXPECT_EQ(SceneManager::activeScene().name(), "Mainscene");
    frames(1);
    EXPECT_EQ(UIcontrol::Obj->Playername, "Ali");
}

TEST_F(MenuScreensTest, ANameFromAnEarlierLaunchIsOfferedAgainUntilTheTutorialIsDone) {
    Upgradepage::Initializedata();
    // The control character at the end shows that a stored name is cleaned as well before it is
    // offered: the field reads "Kim".
    Prefs::setString(Upgradepage::Playername, "Kim\x01");
    firstLaunch();
    EXPECT_EQ(shown("Playernamefield")->getComponent<InputField>()->text(), "Kim");
    // The name stays stored; it is this flag that now keeps the entry page away.
    Prefs::setString(Upgradepage::Tutorialshown, "true");
    enter("Menu");
    EXPECT_FALSE(isShown("Enterplayername"));
    EXPECT_TRUE(Menupage::Obj->gameObject().activeInHierarchy());
}

// A load at a given progress, as the loading screen sees it.
class LoadAt : public AsyncOperation {
public:
    explicit LoadAt(float p) : p_(p) {}
    // Unfinished even at a progress of 0.95, so the screen can be read at each value without the
    // end of a load taking it away.
    bool isDone() const override { return false; }
    float progress() const override { return p_; }

private:
    float p_;
};

TEST_F(MenuScreensTest, TheLoadingScreenShowsProgressPlusATenthAndTheCombatantsJoining) {
    returning();
    struct Row {
        int mission;
        float progress;
        float fill;
        const char* percent;
        const char* count;
    };
    // The fill is the progress plus 0.1, held at 1: 0.45 gives 0.55, and 0.95 gives 1. The count
    // follows the fill and not the raw progress, out of 25, 50 and 100 for missions 1, 2 and 3. So
    // 0.6 of 50 shows 30, and 0.1 of 25, which is 2.5, is cut to 2.
    const Row rows[] = {
        {2, 0.5f, 0.6f, "60", "30/50"},    {1, 0.0f, 0.1f, "10", "2/25"},    {3, 0.45f, 0.55f, "55", "55/100"},
        {3, 0.9f, 1.0f, "100", "100/100"}, {1, 0.95f, 1.0f, "100", "25/25"},
    };
    GameObject* screen = Loadinganim::Obj ? &Loadinganim::Obj->gameObject() : nullptr;
    ASSERT_NE(screen, nullptr);
    screen->setActive(true);
    Loadinganim& loading = *Loadinganim::Obj;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        UIcontrol::Levelselected = row.mission;
        // The mission and the load are both in place before the frame runs, because that one
        // update has to bring the bar and both texts up to date.
        loading._async = std::make_shared<LoadAt>(row.progress);
        frames(1);
        EXPECT_NEAR(loading._ProgressBarSlider->fillAmount(), row.fill, 1e-6f);
        EXPECT_EQ(loading._Loadingnumbertext->text, row.percent);
        EXPECT_EQ(loading.__Loadingplayerstext->text, row.count);
    }
}

TEST_F(MenuScreensTest, TheBattleSpawnsTheChosenCharacterAndCar) {
    // The indices count from zero and the object names from one, so 3 stands for MainPlayer4 and 0
    // for Car1. They are set before the scene is entered, as the battle spawns from them when it
    // starts.
    Characterupgrade::Characterindexindexvalue = 3;
    Vehicleupgradepage::Vehicleindexindexvalue = 0;
    enter("Mainscene");
    ASSERT_NE(Playercontrol::Obj, nullptr);
    EXPECT_EQ(Playercontrol::Obj->gameObject().name(), "MainPlayer4(Clone)");
    ASSERT_NE(sdk::car::CarController::Obj, nullptr);
    EXPECT_EQ(sdk::car::CarController::Obj->gameObject().name(), "Car1(Clone)");
}

TEST_F(MenuScreensTest, TheShowcaseCyclesItsWeaponsAndTurnsUntilSwitchedOff) {
    // Three weapons: shown in turn 0, 1, 2, 0, 1.
    GameObject* holder = GameObject::create("Showcase");
    // Kept off while the list is filled, so the component first runs with all three weapons in
    // place. They start hidden too, which means that weapon 0 showing is the component's own
    // doing.
    holder->setActive(false);
    auto* demo = holder->addComponent<DemosceneScript>();
    for (int i = 0; i < 3; ++i) {
        GameObject* w = GameObject::create("Weapon" + std::to_string(i));
        w->setActive(false);
        demo->weapons.emplace_back(w);
    }
    holder->setActive(true);
    frames(1);
    // Looks at all three weapons, so one that was left on fails the check just as a missing one
    // does.
    auto only = [&](int index) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(demo->weapons[std::size_t(i)]->activeSelf(), i == index) << i;
    };
    only(0);
    // The step from 2 back to 0 is the wrap, and the 1 after it shows that the cycle goes on from
    // there.
    for (int expected : {1, 2, 0, 1}) {
        SCOPED_TRACE(expected);
        demo->NextWeapon();
        EXPECT_EQ(demo->count, expected);
        only(expected);
    }

    // The scene of its own, through its buttons.
    enter("Demoscene");
    auto* real = GameObject::findObjectOfType<DemosceneScript>();
    ASSERT_NE(real, nullptr);
    // Twenty weapons, not three, show that the search found the scene's own component and not the
    // one built above.
    EXPECT_EQ(real->weapons.size(), 20u);
    EXPECT_EQ(real->count, 0);
    tap("Nextweapon");
    EXPECT_EQ(real->count, 1);
    EXPECT_TRUE(real->weapons[1]->activeSelf());
    const Quat before = real->cube->transform().rotation();
    seconds(1.0f);
    EXPECT_GT(math::angle(before, real->cube->transform().rotation()), 1.0f);  // 50 steps of 1 degree
    tap("Switchrotation");
    // Taken after the tap, so any turning while the tap was being handled is not counted against
    // the stop.
    const Quat stopped = real->cube->transform().rotation();
    seconds(1.0f);
    EXPECT_LT(math::angle(stopped, real->cube->transform().rotation()), 1e-3f);
}

TEST_F(MenuScreensTest, AFirstLaunchLocksMissionsTwoAndThreeBehindTheirHints) {
    returning();
    openMissions();
    // One digit for each mission, 1 for open. The video hint stands on the first closed mission,
    // and a closed one behind it shows a plain lock until its turn comes.
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "100");
    EXPECT_FALSE(partShown(card(1), "Watchvideo"));
    EXPECT_TRUE(partShown(card(2), "Watchvideo"));
    EXPECT_TRUE(partShown(card(3), "Lock"));
    EXPECT_FALSE(partShown(card(3), "Watchvideo"));

    // The locked third card takes the tap and changes nothing.
    tap(*part(card(3), "Lock"));
    // The selection still holds the value from before the tap; card 3 would have made it 3.
    EXPECT_EQ(UIcontrol::Levelselected, 2);
    EXPECT_FALSE(Menupage::IsFromChallengespage);
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "100");

    // The open first card goes on towards the character page with mission 1.
    tap(*part(card(1), "Playmission"));
    EXPECT_EQ(UIcontrol::Levelselected, 1);
    EXPECT_TRUE(Menupage::IsFromChallengespage);
    // The page needs about a second to leave, so it is looked at after that.
    seconds(1.1f);
    EXPECT_FALSE(Missionselectionpage::Obj->gameObject().activeInHierarchy());
}

TEST_F(MenuScreensTest, AWatchedVideoOpensTheNextMissionAndMovesTheHint) {
    // Set up before returning() enters the menu, so the object has to outlive that scene change to
    // be there when a card asks for a video.
    GameObject* services = GameObject::create("Services");
    services->keepAlive();
    auto* ads = services->addComponent<StandinAds>();
    returning();
    openMissions();

    // A video closed early opens nothing.
    ads->completes = false;
    tap(*part(card(2), "Watchvideo"));
    // The video was asked for, so it is the early close that keeps the mission shut, not a tap
    // that missed.
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "100");
    EXPECT_TRUE(partShown(card(2), "Watchvideo"));

    ads->completes = true;
    tap(*part(card(2), "Watchvideo"));
    // The second digit turns to 1, and the hint moves on to card 3 in place of its lock, with the
    // page still open.
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "110");
    EXPECT_FALSE(partShown(card(2), "Watchvideo"));
    EXPECT_TRUE(partShown(card(3), "Watchvideo"));
    EXPECT_FALSE(partShown(card(3), "Lock"));

    tap(*part(card(3), "Watchvideo"));
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "111");
    for (int n : {1, 2, 3}) EXPECT_FALSE(partShown(card(n), "Watchvideo")) << n;
    // One request closed early, then one each for missions 2 and 3.
    EXPECT_EQ(ads->shown, 3);

    // Open now: the card is chosen.
    tap(*part(card(3), "Playmission"));
    EXPECT_EQ(UIcontrol::Levelselected, 3);
}

TEST_F(MenuScreensTest, TheMenuOpensOnTheMissionsOnceAMissionWasChosenInThisRun) {
    struct Row {
        const char* what;
        bool started, chosen, missionsFirst;
    };
    // Both flags are needed for the missions to come first: a choice does not count at the first
    // start of a run, nor does a later start without a choice.
    const Row rows[] = {
        {"first start of the run", false, true, false},
        {"menu again, nothing chosen", true, false, false},
        {"back from a match", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The flags are static and carry over from row to row, so both are written each time,
        // before the menu opens and acts on them.
        Menupage::Isstarted = row.started;
        Menupage::IsFromChallengespage = row.chosen;
        returning();
        seconds(1.2f);
        EXPECT_EQ(Missionselectionpage::Obj->gameObject().activeInHierarchy(), row.missionsFirst);
        EXPECT_EQ(Menupage::Obj->gameObject().activeInHierarchy(), !row.missionsFirst);
        // True after the first row as well, which began with false: opening the menu sets it.
        EXPECT_TRUE(Menupage::Isstarted);
    }
}

TEST_F(MenuScreensTest, PagesMoveAsTheButtonsSayAndAQuickWayBackKeepsThePage) {
    returning();
    tap("Playbutton");
    seconds(0.1f);
    EXPECT_FALSE(Missionselectionpage::Obj->gameObject().activeInHierarchy());  // after 0.15 s
    // The checks at 0.1 s and 0.2 s stand on either side of the page's 0.15 s delay.
    seconds(0.1f);
    EXPECT_TRUE(Missionselectionpage::Obj->gameObject().activeInHierarchy());
    seconds(0.15f);
    tap("Missionbackbutton");  // the menu comes back before its own second out is over
    seconds(0.6f);
    EXPECT_TRUE(Menupage::Obj->gameObject().activeInHierarchy());
    // The way back was tapped about 0.35 s after Playbutton, so the check before this came at
    // about 0.95 s, with the menu's one second out still to end. Another second goes past that
    // point, where a leftover switch-off would hide the menu.
    seconds(1.0f);
    EXPECT_TRUE(Menupage::Obj->gameObject().activeInHierarchy());
    EXPECT_FALSE(Missionselectionpage::Obj->gameObject().activeInHierarchy());

    // The settings open over the menu, which stays, and close again.
    tap("Settingsbutton");
    seconds(0.5f);  // the box has dropped into place
    EXPECT_TRUE(Settingspage::Obj->gameObject().activeInHierarchy());
    EXPECT_TRUE(Menupage::Obj->gameObject().activeInHierarchy());
    tap("Closebutton");
    seconds(1.1f);
    EXPECT_FALSE(Settingspage::Obj->gameObject().activeInHierarchy());
    EXPECT_TRUE(Menupage::Obj->gameObject().activeInHierarchy());
}

TEST_F(MenuScreensTest, SoundSwitchedOffStaysOffInEverySceneUntilSwitchedOn) {
    returning();
    tap("Settingsbutton");
    seconds(0.5f);  // the box has dropped into place
    // Just the button that would change the state is shown: with sound on, the one that turns it
    // off.
    EXPECT_FALSE(isShown("Soundonbutton"));
    tap("Soundoffbutton");
    EXPECT_TRUE(Settingspage::IsMute);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(isShown("Soundonbutton"));
    EXPECT_FALSE(isShown("Soundoffbutton"));
    // The silence has to last through scene changes. Menu comes last because the taps after the
    // loop need its settings button.
    for (const char* scene : {"Mainscene", "Menu"}) {
        SCOPED_TRACE(scene);
        enter(scene);
        seconds(0.5f);
        EXPECT_EQ(AudioListener::volume(), 0.0f);
    }
    tap("Settingsbutton");
    seconds(0.5f);  // the box has dropped into place
    tap("Soundonbutton");
    EXPECT_FALSE(Settingspage::IsMute);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(isShown("Soundoffbutton"));
}

TEST_F(MenuScreensTest, ALoadThatCannotBeDoneReturnsToTheMenuWithAMessage) {
    returning();
    Upgradepage::Addcash(1234);
    // Emptied first, so that a message found later comes from this load.
    Toast::clearLast();
    GameObject& screen = Loadinganim::Obj->gameObject();
    // The menu is sent away and given time to go; otherwise its being visible at the end would not
    // show that the failed load brought it back.
    Menupage::Obj->MenupageDown();
    seconds(1.1f);
    screen.setActive(true);
    Loadinganim::Levelname = "Nosuchscene";
    // Called by hand once the level name points to a scene that does not exist, so that the load
    // is tried with that name.
    Loadinganim::Obj->OnEnableMe();
    frames(2);
    EXPECT_FALSE(Toast::last().empty());
    EXPECT_FALSE(screen.activeInHierarchy());
    EXPECT_TRUE(Menupage::Obj->gameObject().activeInHierarchy());
    EXPECT_EQ(SceneManager::activeScene().name(), "Menu");
    EXPECT_EQ(Upgradepage::CheckCash(), 1234);
}

TEST_F(MenuScreensTest, TheMasterVolumeIsSavedAndHoldsUnderTheSoundSwitch) {
    returning();
    EXPECT_EQ(AudioListener::volume(), 1.0f);  // nothing saved: full
    tap("Settingsbutton");
    seconds(0.5f);
    // A tap two fifths along the volume track.
    GameObject* track = shown("Volumeslider");
    ASSERT_NE(track, nullptr);
    const Rect r = screenRect(*track->getComponent<RectTransform>());
    // Two fifths of the width and half the height: the touch lands on the track's middle line,
    // where the volume should become 0.4.
    const Vec2 at{r.x + 0.4f * r.width, r.y + 0.5f * r.height};
    engine().input().touchDown(0, at);
    frames(1);
    engine().input().touchUp(0, at);
    frames(1);
    EXPECT_NEAR(AudioListener::volume(), 0.4f, 0.02f);
    // Saved as a whole percentage, so a volume of 0.4 is stored as about 40 and divided by 100
    // again at the next launch.
    const int saved = Prefs::getInt(std::string(Desktopsettings::kMastervolume));
    EXPECT_NEAR(saved, 40, 2);
    tap("Soundoffbutton");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    tap("Soundonbutton");
    // The sound switch leaves the chosen volume alone: sound comes back at 0.4, not at full.
    EXPECT_NEAR(AudioListener::volume(), 0.4f, 0.02f);

    // The next launch starts at the saved volume.
    AudioListener::setVolume(1.0f);
    // The listener was just put to full and the reset leaves the preferences in place, so the
    // saved number is what has to bring the volume back down.
    resetProcessState();
    returning();
    EXPECT_FLOAT_EQ(AudioListener::volume(), float(saved) / 100.0f);
}

}  // namespace
}  // namespace kestrel
