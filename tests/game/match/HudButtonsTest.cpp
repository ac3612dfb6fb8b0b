/*
 * Exercises the battle HUD in two settings: aboard the transport or gliding, and on foot after
 * landing. Tests set player and HUD state directly, call UIcontrol handlers or send clicks, keys
 * and touches, then compare the player, the HUD objects and the static toggles such as CheckCrouch
 * and Enableshoot. Those toggles and the player's stance must agree, so table rows that share one
 * battle put them back first or depend on their order. Timed reactions are checked by running
 * frames up to and past the moment they are due. The tutorial tests attach a Tutorialscript by
 * hand, because the handlers report to it when it waits at their step.
 */
#include "content/Sounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/player/Virtualjoystick.h"
#include "game/world/Tutorialscript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayerFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

// An empty Ref counts as not shown, and so does an object whose parent is off. A false result
// therefore does not prove that the object exists; the checks that expect true do that.
bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// The object must carry a RectTransform, as the component is dereferenced without a check.
Rect screenRectOf(const GameObject& g) { return screenRect(*g.getComponent<RectTransform>()); }

// Goes depth first, parent before children, and does not test whether an object is active. Callers
// that want visible objects must filter for themselves, as the layout test does.
void collect(Transform& t, const std::function<void(GameObject&)>& visit) {
    visit(t.gameObject());
    for (Transform* child : t.children()) collect(*child, visit);
}

// ---------------------------------------------------------------------------------------------
// The battle as it starts: the player aboard the transport.

class HudTest : public testing::GameTest {
protected:
    // Each call enters the scene again, so references from an earlier battle must not be kept
    // across it. The checks are EXPECT because ASSERT needs a function returning void; a null Obj
    // is reported and then still dereferenced.
    UIcontrol& battle() {
        enter("Mainscene");
        EXPECT_NE(UIcontrol::Obj, nullptr);
        EXPECT_NE(Playercontrol::Obj, nullptr);
        return *UIcontrol::Obj;
    }
    Playercontrol& player() { return *Playercontrol::Obj; }
    // Frames of a quarter second: the meter sums frame times, whatever their length.
    void play(float s) {
        // 250000 microseconds is a quarter second. The cast drops any remainder: play(150 - 1/60)
        // asks for 599.93 frames and runs 599, which is 149.75 s.
        for (int i = 0; i < int(s * 4.0f); ++i) engine().frame(250000);
    }
};

TEST_F(HudTest, HealthKitHealsTenUpToAFullBarButNeverAtFullOrWhenDead) {
    struct Row {
        const char* what;
        float health;
        int kits;
        float healthAfter;
        int kitsAfter;
    };
    const Row rows[] = {
        {"at 95: up to 100, one kit used", 95.0f, 2, 100.0f, 1},
        {"at 50: plus 10", 50.0f, 1, 60.0f, 0},
        {"at 100: nothing", 100.0f, 2, 100.0f, 2},
        {"without kits: nothing", 50.0f, 0, 50.0f, 0},
        {"dead: nothing", 0.0f, 1, 0.0f, 1},
    };
    UIcontrol& c = battle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        player().Health = row.health;
        c.Totalhealthkitscollected = row.kits;
        // Health and kits were written straight into the fields, so the counter and the bar are
        // brought up to date before the kit is used. Rows where nothing should happen still
        // compare both displays, and the row before left other values there.
        c.UpdatePlayerHealthkitnow();
        c.ReviveHealth();
        c.Usehealthkitnow();
        EXPECT_EQ(player().Health, row.healthAfter);
        EXPECT_EQ(c.Totalhealthkitscollected, row.kitsAfter);
        EXPECT_EQ(c.Totalhealthkitscollectedtext->text, std::to_string(row.kitsAfter));
        EXPECT_FLOAT_EQ(c.Healthvalue->fillAmount(), row.healthAfter / 100.0f);
    }
}

TEST_F(HudTest, RefillAfter150SecondsAt40HealthGives25AndEmptiesTheMeter) {
    UIcontrol& c = battle();
    play(150.0f - 1.0f / 60.0f);  // the frame that entered the scene counted too
    // The meter is full at 600 s, so 150 s fills a quarter of it. The run falls up to a quarter
    // second short, which is 0.25 / 600, about 0.0004 of the bar and 0.04 health; the tolerances
    // here and below allow for that.
    ASSERT_NEAR(c.Helathfilltimerimage->fillAmount(), 0.25f, 0.001f);
    player().Health = 40.0f;
    c.Healthrefilltimerfunc();
    EXPECT_NEAR(player().Health, 65.0f, 0.05f);
    EXPECT_NEAR(c.Helathfilltimervalue, 0.0f, 0.01f);
    EXPECT_NEAR(c.Helathfilltimerimage->fillAmount(), 0.0f, 0.001f);
    EXPECT_NEAR(c.Healthvalue->fillAmount(), 0.65f, 0.001f);
}

TEST_F(HudTest, AFullMeterPulsesUntilSpentAndNeverRaisesTheDead) {
    struct Row {
        const char* what;
        float health;
        bool dead;
        float healthAfter;
        bool spent;
    };
    const Row rows[] = {
        {"at 90: a full bar, the whole charge spent", 90.0f, false, 100.0f, true},
        {"at 100: nothing", 100.0f, false, 100.0f, false},
        {"dead: nothing", 0.0f, true, 0.0f, false},
    };
    UIcontrol& c = battle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Just short of the full 600, so the next frames carry the meter over the limit and the
        // pulse starts from the HUD's own update. The value is set again for each row because the
        // first row spends it.
        c.Helathfilltimervalue = 599.99f;
        frames(2);
        ASSERT_TRUE(c.Isanimating);
        ASSERT_TRUE(c.Healthbarfillanimator->enabled());
        ASSERT_FLOAT_EQ(c.Helathfilltimerimage->fillAmount(), 1.0f);
        player().Health = row.health;
        player().Isdead = row.dead;
        c.Healthrefilltimerfunc();
        EXPECT_EQ(player().Health, row.healthAfter);
        // A refused refill keeps the pulse running along with the charge, so both flags are the
        // opposite of spent.
        EXPECT_EQ(c.Isanimating, !row.spent);
        EXPECT_EQ(c.Healthbarfillanimator->enabled(), !row.spent);
        if (row.spent) {
            EXPECT_LT(c.Helathfilltimervalue, 0.1f);
            EXPECT_LT(c.Helathfilltimerimage->fillAmount(), 0.001f);
            EXPECT_EQ(c.Helathfilltimerimage->transform().localScale(), Vec3(1.0f));  // the pulse let go
        }
        // Cleared here because a following row would run its frames before setting its own flag,
        // and the meter has to fill for a living player.
        player().Isdead = false;
    }
}

TEST_F(HudTest, TheCountdownsJumpHidesTheJumpButtonAndShowsTheGlidingStick) {
    UIcontrol& c = battle();
    Trammovement& transport = *Trammovement::Obj;
    // The transport and the HUD hold the same text object, so what the transport writes can be
    // read through the HUD below.
    EXPECT_EQ(transport.Autodivetext.get(), c.Autodivetext.get());
    ASSERT_TRUE(shown(c.Playerjumpbutton));
    ASSERT_FALSE(c.FlyJoystickref->gameObject().activeInHierarchy());

    // Half a second left reads as 1 because the count rounds up: after one frame about 0.48 s
    // remains. The 0.6 s that follow carry it past zero and force the jump.
    transport.Autodivetimervalue = 0.5f;
    frames(1);
    EXPECT_TRUE(c.Autodivetext->gameObject().activeInHierarchy());
    EXPECT_EQ(c.Autodivetext->text, "AUTO DIVE IN 1 SECONDS ");
    seconds(0.6f);
    EXPECT_TRUE(c.Hasjumped);
    EXPECT_FALSE(shown(c.Playerjumpbutton));
    EXPECT_TRUE(c.FlyJoystickref->gameObject().activeInHierarchy());
    EXPECT_FALSE(c.Autodivetext->gameObject().activeInHierarchy());
    EXPECT_TRUE(transport.Dontfollowplayernow);
}

TEST_F(HudTest, EveryWayOutOfTheTransportTakesTheSameJump) {
    struct Row {
        const char* how;
        std::function<void(Engine&)> press;
    };
    // The key stays down for one whole frame so that the frame's input pass sees it, then goes up.
    // The inner lambda copies k because it outlives this call.
    auto key = [](KeyCode k) {
        return [k](Engine& e) {
            e.input().pressKey(k);
            e.runFrames(1);
            e.input().releaseKey(k);
        };
    };
    // The button row looks up UIcontrol::Obj only when pressed, since no battle has been entered
    // yet while this table is built.
    const Row rows[] = {
        {"the JUMP button", [](Engine&) { UIcontrol::Obj->Playerjumpbutton->getComponent<Button>()->click(); }},
        {"Space", key(KeyCode::Space)},
        {"Left Control", key(KeyCode::LeftControl)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // A battle allows one jump, so each way out needs a battle of its own.
        UIcontrol& c = battle();
        seconds(1.0f);
        row.press(engine());
        frames(1);
        EXPECT_TRUE(c.Hasjumped);
        EXPECT_TRUE(player().IsStartintro);
        EXPECT_FALSE(shown(c.Playerjumpbutton));
        EXPECT_TRUE(c.FlyJoystickref->gameObject().activeInHierarchy());
        EXPECT_FALSE(c.Autodivetext->gameObject().activeInHierarchy());
        EXPECT_TRUE(Trammovement::Obj->Dontfollowplayernow);
        EXPECT_EQ(Playermovement::Obj->Hurtsoundsource->clip, Playermovement::Obj->Jumpoutsound);
    }
}

TEST_F(HudTest, TheJumpOutButtonLeavesOnceAndMovesTheTutorialsFlightHelp) {
    UIcontrol& c = battle();
    Tutorialmode::Chosen = Tutorialmode::Tutorial;
    // The tutorial is put together by hand with just the panels the jump touches. The joystick
    // help starts hidden, so seeing it later shows that the jump switched it on.
    Tutorialscript& tutorial = *GameObject::create("Tutorial")->addComponent<Tutorialscript>();
    auto panel = [](const char* name) { return Ref<GameObject>(GameObject::create(name)); };
    tutorial.Flytutorialset = panel("Flytutorialset");
    tutorial.FlyJumpbtnhelp = panel("FlyJumpbtnhelp");
    tutorial.Screenrotatehelp = panel("Screenrotatehelp");
    tutorial.FlyJoystickhelp = panel("FlyJoystickhelp");
    tutorial.FlyJoystickhelp->setActive(false);

    c.Playerjumpbutton->getComponent<Button>()->click();
    EXPECT_FALSE(shown(c.Playerjumpbutton));
    EXPECT_TRUE(c.FlyJoystickref->gameObject().activeInHierarchy());
    EXPECT_TRUE(Trammovement::Obj->Dontfollowplayernow);
    EXPECT_FALSE(shown(tutorial.FlyJumpbtnhelp));
    EXPECT_FALSE(shown(tutorial.Screenrotatehelp));
    EXPECT_TRUE(shown(tutorial.FlyJoystickhelp));
    EXPECT_TRUE(tutorial.isInvoking("HideFlycontrolset"));
    // The flight help goes about 2 s after the jump: still up at 1.9 s, gone by 2.1 s.
    seconds(1.9f);
    EXPECT_TRUE(shown(tutorial.Flytutorialset));
    seconds(0.2f);
    EXPECT_FALSE(shown(tutorial.Flytutorialset));

    // Out is out: a second call leaves the HUD and the tutorial alone.
    c.Playerjumpbutton->setActive(true);
    // The button and this panel are back as they were before the jump, so if the reaction ran
    // twice it would show as a change in either one.
    tutorial.FlyJoystickhelp->setActive(false);
    c.Makeplayerjump();
    EXPECT_TRUE(shown(c.Playerjumpbutton));
    EXPECT_FALSE(shown(tutorial.FlyJoystickhelp));
}

TEST_F(HudTest, ControlGroupsFollowThePhase) {
    UIcontrol& c = battle();
    struct Row {
        const char* phase;
        std::function<void()> enter;
        // The first three say which groups the phase itself has switched on, and controls says
        // whether their common parent is on. A group is expected on screen only when both hold: on
        // the result page flySet is true, yet nothing shows because controls is false.
        bool flySet, jumpOut, flyStick, onFoot, controls;
    };
    // The rows run in one battle and build on each other, so their order matters: the result page
    // is opened on a player who is already gliding.
    const Row rows[] = {
        {"aboard", [] {}, true, true, false, false, true},
        {"gliding", [&c] { c.Makeplayerjump(); }, true, false, true, false, true},
        {"result page", [&c] { c.ShowLevelFail(); }, true, false, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        row.enter();
        frames(1);
        EXPECT_EQ(shown(c.Playerflycontrols), row.flySet && row.controls);
        EXPECT_EQ(shown(c.Playerjumpbutton), row.jumpOut && row.controls);
        EXPECT_EQ(c.FlyJoystickref->gameObject().activeInHierarchy(), row.flyStick && row.controls);
        EXPECT_EQ(shown(c.Playercontroset), row.onFoot && row.controls);
        EXPECT_EQ(shown(c.Allcontrols), row.controls);
        // The health bar goes with every way of moving; the vehicle's controls wait for a car.
        EXPECT_EQ(shown(c.Playerhealthsetup), row.controls);
        EXPECT_FALSE(shown(c.Getinbutton) || shown(c.Getoutbutton) || shown(c.Playervehiclecontrolset) ||
                     shown(c.Rccsetup) || shown(c.Playerswimcontrolset));
    }
}

TEST_F(HudTest, TheHitFlashShowsOnEveryDamageReportAndHidesItself) {
    UIcontrol& c = battle();
    struct Row {
        const char* what;
        bool inVehicle;
        float bar;
    };
    const Row rows[] = {{"on foot: the bar follows", false, 0.3f}, {"in a vehicle: the bar is the car's", true, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Filled first so the two cases differ: on foot 30 health pulls the bar down to 0.3, while
        // in a vehicle it must stay at the 1.0 set here.
        c.Healthvalue->setFillAmount(1.0f);
        player().Isplayerinvehicle = row.inVehicle;
        player().Health = 30.0f;
        c.CheckHealth();
        EXPECT_TRUE(shown(c.Hiteffect));
        EXPECT_FLOAT_EQ(c.Healthvalue->fillAmount(), row.bar);
        seconds(0.5f);
        EXPECT_FALSE(shown(c.Hiteffect));
    }
}

TEST_F(HudTest, EachEliminationLineGetsTheFeedsFullTime) {
    UIcontrol& c = battle();
    // The second line comes 3 s after the first and is still up at 6 s, then gone at 7.5 s. So a
    // line lasts between 3 and 4.5 s, and the first line's timer must not survive the second call,
    // or it would hide the feed before the check at 6 s.
    c.Showeliminatedtextnow("Shadow9", "Fate", 0);
    seconds(3.0f);
    c.Showeliminatedtextnow("Marla", "Lance", 1);
    seconds(3.0f);
    EXPECT_TRUE(shown(c.Killedtextonscreen));
    EXPECT_EQ(c.Eliminatedtext->text, "You have eliminated Lance");
    seconds(1.5f);
    EXPECT_FALSE(shown(c.Killedtextonscreen));
}

TEST_F(HudTest, TheLandscapeLayoutKeepsEveryControlOnScreenAndApart) {
    UIcontrol& c = battle();
    struct Row {
        const char* phase;
        bool flying, onFoot, atCar, driving;
        // A floor on the number of controls found, so that a phase whose groups failed to appear
        // cannot pass with nothing to compare.
        std::size_t controls;  // at least
    };
    const Row rows[] = {
        {"gliding", true, false, false, false, 3},
        {"on foot", false, true, false, false, 12},
        {"on foot at the car", false, true, true, false, 13},
        {"driving", false, false, false, true, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        // The groups are switched by hand, so driving can be laid out without a car. Every group
        // is set for every row, which leaves nothing over from the row before.
        c.Playerflycontrols->setActive(row.flying);
        c.Playerjumpbutton->setActive(row.flying);
        c.FlyJoystickref->gameObject().setActive(row.flying);
        c.Playercontroset->setActive(row.onFoot);
        c.Getinbutton->setActive(row.atCar);
        c.Playervehiclecontrolset->setActive(row.driving);
        c.Rccsetup->setActive(row.driving);
        c.Getoutbutton->setActive(row.driving);
        frames(1);
        std::vector<GameObject*> controls;
        collect(c.Allcontrols->transform(), [&](GameObject& g) {
            if (!g.activeInHierarchy()) return;
            if (g.getComponent<Button>() || g.getComponent<Virtualjoystick>()) controls.push_back(&g);
        });
        ASSERT_GE(controls.size(), row.controls);
        // What the controls must leave readable: the health bar, the counters, the balance.
        std::vector<GameObject*> widgets = controls;
        // The readouts go after the controls, so an index below controls.size() is still a
        // control. The thumb size test relies on that order, as readouts may be smaller than 60.
        widgets.push_back(&c.Healthvalue->gameObject());
        for (const Ref<Text>* counter : {&c.Totalplayersalive, &c.Totalenemiesskilledbyplayer}) {
            widgets.push_back(&(*counter)->transform().parent()->gameObject());  // the counter's box
        }
        widgets.push_back(&c.Totalcoinstext->gameObject());
        const Rect screen{0.0f, 0.0f, 1280.0f, 720.0f};
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            Rect a = screenRectOf(*widgets[i]);
            EXPECT_TRUE(screen.contains(a.min()) && screen.contains(a.max())) << widgets[i]->name();
            if (i < controls.size()) {
                EXPECT_GE(std::min(a.width, a.height), 60.0f) << widgets[i]->name() << " is too small for a thumb";
            }
            // Starting at i + 1 compares each pair once and never a widget with itself.
            for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                Rect b = screenRectOf(*widgets[j]);
                // Two boxes are apart if one ends before the other begins on either axis. Shared
                // edges are allowed: a box ending at x = 200 does not overlap one starting at 200.
                bool apart = a.max().x <= b.x || b.max().x <= a.x || a.max().y <= b.y || b.max().y <= a.y;
                EXPECT_TRUE(apart) << widgets[i]->name() << " overlaps " << widgets[j]->name();
            }
        }
    }
    // Look drags skip joysticks by name: every part of one says so.
    for (Virtualjoystick* stick : {c.FlyJoystickref.get(), c.Playercontroljoystickref.get()}) {
        collect(stick->transform(),
                [](GameObject& g) { EXPECT_NE(g.name().find("Joystick"), std::string::npos) << g.name(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Landed: the on-foot buttons on a level floor.

class HudOnFootTest : public testing::PlayerTest {
protected:
    UIcontrol& hud() { return *UIcontrol::Obj; }
    // Sends a real touch at the button's centre, so whatever is drawn on top can take it, unlike
    // Button::click(). The finger stays down until release() is called with the same number, and
    // the frame lets the UI handle the touch.
    void press(int finger, const Ref<GameObject>& button) {
        engine().input().touchDown(finger, screenRectOf(*button).center());
        frames(1);
    }
    void release(int finger, const Ref<GameObject>& button) {
        engine().input().touchUp(finger, screenRectOf(*button).center());
        frames(1);
    }
    // The stance is held in two places: the player's current and remembered state, and the HUD's
    // static toggles. All of them have to go back, or the next row starts halfway: a CheckCrouch
    // left on would turn the first "c" of "cc" into crouch off.
    void resetStance() {
        player().Idlenow();
        player().Previousplayerstate = Normal;
        UIcontrol::CheckCrouch = UIcontrol::CheckProne = UIcontrol::CheckJump = false;
    }
};

TEST_F(HudOnFootTest, EveryKeyReachesItsShownControlButNoneUnderThePausePanel) {
    // The keys press what the player sees; a control something else is drawn over takes none.
    auto shortcuts = [] {
        std::vector<ButtonShortcut*> out;
        for (ButtonShortcut* s : GameObject::findObjectsOfType<ButtonShortcut>()) {
            // The pause panel's own shortcuts are left out, because they are meant to work while
            // the panel is up.
            if (!s->transform().isChildOf(UIcontrol::Obj->Pauseset->transform())) out.push_back(s);
        }
        return out;
    };
    const std::vector<ButtonShortcut*> playing = shortcuts();
    // Without this floor an empty list would let both loops pass without checking a key.
    ASSERT_GE(playing.size(), 10u);
    for (ButtonShortcut* s : playing) {
        EXPECT_FALSE(ButtonShortcut::covered(*s->gameObject().getComponent<Button>())) << s->gameObject().name();
    }
    hud().Showpauseset();
    frames(1);
    for (ButtonShortcut* s : shortcuts()) {
        EXPECT_TRUE(ButtonShortcut::covered(*s->gameObject().getComponent<Button>())) << s->gameObject().name();
    }
    // The panel covers what lies beneath it but not its own button, so the Resume key still works.
    EXPECT_FALSE(ButtonShortcut::covered(*GameObject::find("Resumebutton")->getComponent<Button>()));
    hud().Hidepauseset();
}

TEST_F(HudOnFootTest, LandingShowsTheOnFootControls) {
    EXPECT_FALSE(shown(hud().Playerflycontrols));
    EXPECT_TRUE(shown(hud().Playercontroset));
    EXPECT_TRUE(hud().Playercontroljoystickref->gameObject().activeInHierarchy());
    EXPECT_TRUE(shown(hud().Playerhealthsetup));
}

TEST_F(HudOnFootTest, StanceButtonsToggleAndReturnToTheRememberedStance) {
    struct Row {
        const char* presses;  // c crouch, p prone, j jump
        int stance;
        bool crouch, prone, jump;
    };
    // Trace of "cpp": c crouches, the first p goes prone and remembers Crouch, the second p
    // returns to Crouch with only that toggle on. Jump ignores the remembered stance: "cpj" ends
    // at Normal with both toggles off and no jump asked for.
    const Row rows[] = {
        {"c", Crouch, true, false, false},    {"cc", Normal, false, false, false}, {"p", Prone, false, true, false},
        {"pp", Normal, false, false, false},  {"cpp", Crouch, true, false, false},  // prone off returns to crouch
        {"pcc", Prone, false, true, false},                                         // crouch off returns to prone
        {"cj", Normal, false, false, false},                                        // jump stands up first
        {"cpj", Normal, false, false, false}, {"j", Normal, false, false, true},    // standing: a jump is asked for
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.presses);
        resetStance();
        for (const char* p = row.presses; *p; ++p) {
            // The handlers are called directly with no frames between, so these rows check the
            // toggle logic alone, not touches or movement.
            if (*p == 'c') hud().CheckCrouchStatus();
            if (*p == 'p') hud().CheckProneStatus();
            if (*p == 'j') hud().CheckJumpfunc();
        }
        EXPECT_EQ(player().Currentplayerstate, row.stance);
        EXPECT_EQ(UIcontrol::CheckCrouch, row.crouch);
        EXPECT_EQ(UIcontrol::CheckProne, row.prone);
        EXPECT_EQ(UIcontrol::CheckJump, row.jump);
    }
}

TEST_F(HudOnFootTest, JumpWhileProneStandsUpAndASecondPressJumps) {
    seconds(1.0f);  // settled on the floor, past the interval between jumps
    hud().CheckProneStatus();
    ASSERT_EQ(player().Currentplayerstate, Prone);

    // The finger is held through the half second below, which shows that a held press only stands
    // the player up. The jump takes a release and a new press.
    press(1, hud().Jumpbutton);
    EXPECT_EQ(player().Currentplayerstate, Normal);
    EXPECT_FALSE(UIcontrol::CheckJump);
    EXPECT_FALSE(UIcontrol::CheckProne);
    seconds(0.5f);
    EXPECT_NEAR(position().y, floorY, 0.05f);  // stood up, did not jump
    release(1, hud().Jumpbutton);

    press(1, hud().Jumpbutton);
    EXPECT_TRUE(UIcontrol::CheckJump);
    frames(3);
    EXPECT_GT(position().y, floorY + 0.05f);
    release(1, hud().Jumpbutton);
    EXPECT_FALSE(UIcontrol::CheckJump);  // the release ends the request
}

TEST_F(HudOnFootTest, ZoomIsIgnoredWithTheGunOnTheBack) {
    UIcontrol& c = hud();
    ASSERT_FALSE(player().IsEquippedweapon);
    c.CheckZoomstatus();
    EXPECT_FALSE(UIcontrol::Enablezoom);
    EXPECT_FALSE(player().IsZoom);
    EXPECT_FALSE(c.Othersoundsource->isPlaying());

    drawGun();
    struct Step {
        bool zoom;
        AudioClipPtr sound;
    };
    // The order of the steps matters, since each press flips the zoom the previous one left.
    for (const Step& step : {Step{true, content::sounds::zoomOn()}, Step{false, content::sounds::zoomOff()}}) {
        SCOPED_TRACE(step.zoom);
        c.CheckZoomstatus();
        EXPECT_EQ(UIcontrol::Enablezoom, step.zoom);
        EXPECT_EQ(player().IsZoom, step.zoom);
        EXPECT_EQ(c.Othersoundsource->clip, step.sound);
        EXPECT_TRUE(c.Othersoundsource->isPlaying());
    }

    // A throw takes the zoom away; the next press zooms in again, and sounds like it.
    c.CheckZoomstatus();
    // The loop ended with zoom off and the press above turned it on again, so the throw starts
    // zoomed. A grenade is needed, as the throw is refused with none left.
    c.Totalgrenadescollected = 1;
    c.CheckGrenadefunc();
    ASSERT_FALSE(player().IsZoom);
    // The press has to go by the player's real zoom, which the throw ended. Had it gone by a
    // toggle still on from before, it would zoom out and play the other sound.
    c.CheckZoomstatus();
    EXPECT_TRUE(player().IsZoom);
    EXPECT_TRUE(UIcontrol::Enablezoom);
    EXPECT_EQ(c.Othersoundsource->clip, content::sounds::zoomOn());
}

TEST_F(HudOnFootTest, WeaponModeAndFireButtons) {
    UIcontrol& c = hud();
    GameObject::find("Combatbutton")->getComponent<Button>()->click();
    EXPECT_TRUE(player().IsEquippedweapon);
    seconds(2.1f);

    press(1, c.Shootbutton);
    EXPECT_TRUE(UIcontrol::Enableshoot);
    EXPECT_TRUE(player().IsFireing);
    seconds(0.3f);
    release(1, c.Shootbutton);
    EXPECT_FALSE(UIcontrol::Enableshoot);
    EXPECT_FALSE(player().IsFireing);
}

TEST_F(HudOnFootTest, AHeldButtonHiddenBeforeItsReleaseLetsGo) {
    UIcontrol& c = hud();
    seconds(1.0f);
    // Neither finger is lifted in this test, so the flags have to fall without a touch up. They
    // are static, and left on they would outlast the buttons that set them.
    press(1, c.Jumpbutton);
    press(2, c.Shootbutton);
    ASSERT_TRUE(UIcontrol::CheckJump);
    ASSERT_TRUE(UIcontrol::Enableshoot);
    c.ShowLevelFail();  // the result page takes the controls away under the fingers
    frames(1);
    EXPECT_FALSE(UIcontrol::CheckJump);
    EXPECT_FALSE(UIcontrol::Enableshoot);
    EXPECT_FALSE(player().IsFireing);
}

TEST_F(HudOnFootTest, TheGrenadeButtonThrowsOnlyWithGrenadesLeft) {
    UIcontrol& c = hud();
    drawGun();
    Button* grenade = GameObject::find("Grenadebutton")->getComponent<Button>();
    // Zero comes first so the refused throw is checked before a real one is under way. With 2 the
    // throwing flag rises at the click, but the count falls to 1 only within the following second.
    for (int left : {0, 2}) {
        SCOPED_TRACE(left);
        c.Totalgrenadescollected = left;
        c.UpdateGrandesnow();
        EXPECT_EQ(c.Avalialbegrenadestext->text, std::to_string(left));
        grenade->click();
        EXPECT_EQ(player().Isthrowinggrenade, left > 0);
    }
    seconds(1.0f);
    EXPECT_EQ(c.Totalgrenadescollected, 1);  // the count drops as the grenade leaves
    EXPECT_EQ(c.Avalialbegrenadestext->text, "1");
}

// Every hook: the step it waits for, what reports it, and the help panel its reaction switches.
TEST_F(HudOnFootTest, TutorialHooksFireOnlyAtTheirStepAndSkipWithoutATutorial) {
    UIcontrol& c = hud();
    Playercontrol& p = player();
    drawGun();
    Tutorialmode::Chosen = Tutorialmode::Tutorial;
    Tutorialscript& tutorial = *GameObject::create("Tutorial")->addComponent<Tutorialscript>();
    using Panel = Ref<GameObject> Tutorialscript::*;
    struct Row {
        const char* what;
        int step;
        std::function<void()> prepare, act;
        // Three kinds of row: with later set, the panel changes when that timed call runs; with
        // follows set, it changes at once and another call is queued; with neither, it changes at
        // once and nothing may be pending.
        const char* later;  // the reaction's timed call, or none for an immediate one
        float delay;
        // A pointer to a member lets each row name the tutorial field that receives its panel.
        Panel panel;
        bool panelShown;                // the panel's state after the reaction
        const char* follows = nullptr;  // an immediate reaction's own next timed call
    };
    const Row rows[] = {
        {"zoom on", 3, [&] { p.IsZoom = false; }, [&] { c.CheckZoomstatus(); }, nullptr, 0.0f,
         &Tutorialscript::Zoominbtnhelp, false, "Showzoomoutbuttonhelp"},
        {"zoom off", 4, [&] { p.IsZoom = true; }, [&] { c.CheckZoomstatus(); }, nullptr, 0.0f,
         &Tutorialscript::Zoomoutbtnhelp, false, "Showgrenadebuttonhelp"},
        {"grenade, even with none left", 5, [&] { c.Totalgrenadescollected = 0; }, [&] { c.CheckGrenadefunc(); },
         "ShowMedikitbuttonhelp", 1.0f, &Tutorialscript::Medikitbtnhelp, true},
        {"health kit", 6,
         [&] {
             // Both are needed for the kit to be used: a kit in hand and health below full.
             c.Totalhealthkitscollected = 1;
             p.Health = 50.0f;
         },
         [&] { c.Usehealthkitnow(); }, "ShowCrouchbuttonhelp", 1.0f, &Tutorialscript::Crouchbtnhelp, true},
        {"crouch on", 7, [&] { UIcontrol::CheckCrouch = false; }, [&] { c.CheckCrouchStatus(); }, "ShowPronebuttonhelp",
         1.0f, &Tutorialscript::Pronebtnhelp, true},
        {"prone on", 8, [&] { UIcontrol::CheckProne = false; }, [&] { c.CheckProneStatus(); }, "Showidlebuttonhelp",
         1.0f, &Tutorialscript::Idlebtnhelp, true},
        {"crouch again", 9, [&] { UIcontrol::CheckCrouch = true; }, [&] { c.CheckCrouchStatus(); }, "ShowJumphelp",
         1.0f, &Tutorialscript::Jumpbtnhelp, true},
        {"jump", 10, [&] { p.Idlenow(); }, [&] { c.CheckJumpfunc(); }, "ShowGetcarhelp", 1.0f,
         &Tutorialscript::Getvehiclebtnhelp, true},
        {"weapon mode", 1, [] {}, [&] { c.CheckChangemodenow(); }, nullptr, 0.0f, &Tutorialscript::Shootbtnhelp, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* panel = GameObject::create(row.what);
        tutorial.*row.panel = panel;
        // Tries a step far past, the step just before, then the right one. The step before is the
        // telling case: zooming out while the tutorial waits at 3 for zoom on must leave the count
        // at 3.
        for (int at : {row.step + 40, row.step - 1, row.step}) {
            SCOPED_TRACE(at);
            const bool waiting = at == row.step;
            // Starts in the opposite state to the one expected, so the last check can pass only if
            // the reaction switched the panel.
            panel->setActive(!row.panelShown);
            tutorial.count = at;
            row.prepare();
            row.act();
            EXPECT_EQ(tutorial.count, waiting ? row.step + 1 : at);
            if (row.later) {
                EXPECT_EQ(tutorial.isInvoking(row.later), waiting);
                // A timed reaction must not touch the panel yet; it changes only after the delay
                // has run.
                EXPECT_EQ(panel->activeSelf(), !row.panelShown);
                seconds(row.delay + 0.1f);
            } else if (row.follows) {
                EXPECT_EQ(tutorial.isInvoking(row.follows), waiting);
            } else {
                EXPECT_FALSE(tutorial.isInvoking());
            }
            EXPECT_EQ(panel->activeSelf(), waiting ? row.panelShown : !row.panelShown);
            // Drops calls still queued, such as the one named by follows, so they neither fire
            // during a later pass nor upset its checks for pending calls.
            tutorial.cancelInvoke();
        }
    }

    // No tutorial: every handler still does its own work.
    GameObject::destroy(&tutorial.gameObject());
    // The destroyed tutorial has to be gone before the rows run again, and the assertion after
    // this frame confirms that Obj was cleared.
    frames(1);
    ASSERT_EQ(Tutorialscript::Obj, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.prepare();
        row.act();
    }
    // The jump row stands the player up first, so its press asks for a jump, and the weapon mode
    // row after it leaves that request alone.
    EXPECT_TRUE(UIcontrol::CheckJump);
}

TEST_F(HudOnFootTest, TheTutorialsStandUpStepKeepsTheCrouchToggle) {
    UIcontrol& c = hud();
    Tutorialmode::Chosen = Tutorialmode::Tutorial;
    Tutorialscript& tutorial = *GameObject::create("Tutorial")->addComponent<Tutorialscript>();
    tutorial.Maphelp = GameObject::create("Maphelp");
    tutorial.Maphelp->setActive(false);
    c.CheckCrouchStatus();
    c.CheckProneStatus();
    ASSERT_EQ(player().Currentplayerstate, Prone);
    // At step 9 the crouch button means stand up. From prone with Crouch remembered, the press
    // goes straight to Normal and sets the remembered stance to Normal too, while CheckCrouch
    // stays on although the player stands.
    tutorial.count = 9;
    c.CheckCrouchStatus();
    EXPECT_EQ(tutorial.count, 10);
    EXPECT_EQ(player().Currentplayerstate, Normal);
    EXPECT_EQ(player().Previousplayerstate, Normal);
    EXPECT_TRUE(UIcontrol::CheckCrouch);
    EXPECT_TRUE(tutorial.isInvoking("Showmaphelp"));
    seconds(2.1f);
    EXPECT_TRUE(tutorial.Maphelp->activeSelf());
}

}  // namespace
}  // namespace kestrel
