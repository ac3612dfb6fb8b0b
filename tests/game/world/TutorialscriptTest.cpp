#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "game/bots/Allitemscontainer.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/player/Vehiclepositionatstation.h"
#include "game/player/Virtualjoystick.h"
#include "game/weapons/WeaponManger.h"
#include "game/world/Createtargetboards.h"
#include "game/world/Tutorialscript.h"
#include "sdk/car/CarController.h"
#include "tests/support/PlayerFixture.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;

bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// A first launch's battle: the saved flag reads "false", the player has just landed.
class TutorialTest : public PlayerTest {
protected:
    void beforeBattle() override { Prefs::setString(Upgradepage::Tutorialshown, "false"); }
    void SetUp() override {
        PlayerTest::SetUp();
        ASSERT_NE(Tutorialscript::Obj, nullptr);
        seconds(1.1f);  // the start's flight help, with its grenade and health kit
    }
    Tutorialscript& tutorial() { return *Tutorialscript::Obj; }
    UIcontrol& hud() { return *UIcontrol::Obj; }

    /// The names of the HUD buttons a press reaches now.
    std::set<std::string> touchable() {
        std::set<std::string> names;
        for (Ref<Image>* button : tutorial().buttonImages()) {
            const Image* image = button->get();
            if (image && image->raycastTarget && image->gameObject().activeInHierarchy())
                names.insert(image->gameObject().name());
        }
        return names;
    }
    std::vector<GameObject*> boards() { return GameObject::findGameObjectsWithTag("Targetboard"); }
    /// Each board in turn put in the line of fire and shot.
    void shootBoards(int howMany) {
        WeaponManger& gun = *WeaponManger::myScript;
        std::vector<GameObject*> all = boards();
        ASSERT_GE(int(all.size()), howMany);
        for (int i = 0; i < howMany; ++i) {
            Transform& aim = gun.Camerobj->transform();
            // The board's face is a metre up its post: that is what the shot meets.
            all[std::size_t(i)]->transform().setPositionAndRotation(
                aim.position() + aim.forward() * 6.0f - aim.up() * 1.0f, aim.rotation());
            frames(1);
            gun.nextTime = 0.0f;
            gun.Call_Fire();
            frames(1);
            all[std::size_t(i)]->setActive(false);  // out of the way of the next shot
        }
    }
    void stationAhead(Vec3 offset) {
        Allitemscontainer::Obj->Allvehiclestationpositions.clear();
        GameObject* s = GameObject::create("Teststation");
        s->transform().setPosition(start + offset);
        s->addComponent<Vehiclepositionatstation>();
        frames(1);
    }
};

TEST_F(TutorialTest, EveryStepAdvancesOnceAndOnlyItsControlCanBeTouched) {
    ASSERT_EQ(touchable(), std::set<std::string>{"PlayercontrolJoystick"});
    EXPECT_TRUE(shown(tutorial().Combatcontrolset));
    EXPECT_TRUE(shown(tutorial().Joystickhelp));
    EXPECT_FLOAT_EQ(player().Health, 80.0f);
    EXPECT_EQ(hud().Totalgrenadescollected, 1);
    EXPECT_EQ(hud().Totalhealthkitscollected, 1);

    Virtualjoystick& stick = *hud().Playercontroljoystickref;
    struct Row {
        const char* what;
        int step;
        std::function<void()> act;
        bool again;                  // a second use right away must not advance it a second time
        float wait;                  // for the tutorial's reaction
        std::set<std::string> then;  // the only buttons that take touches afterwards
    };
    const Row rows[] = {
        {"walk", 0, [&] { stick.OnPointerDown(PointerEventData{}); }, true, 2.1f, {"Combatbutton"}},
        {"gun", 1, [&] { hud().CheckChangemodenow(); }, false, 1.5f, {"Shootbutton"}},
        {"three boards", 2, [&] { shootBoards(3); }, false, 0.1f, {"Zoombutton"}},
        {"zoom in", 3, [&] { hud().CheckZoomstatus(); }, false, 0.1f, {}},
        {"zoom out",
         4,
         [&] {
             seconds(2.0f);  // the zoom button comes back for zooming out
             ASSERT_EQ(touchable(), std::set<std::string>{"Zoombutton"});
             hud().CheckZoomstatus();
         },
         false,
         1.1f,
         {"Grenadebutton"}},
        {"grenade", 5, [&] { hud().CheckGrenadefunc(); }, true, 1.1f, {"Medikitbutton"}},
        {"health kit", 6, [&] { hud().Usehealthkitnow(); }, false, 1.1f, {"Crouchbutton"}},
        {"crouch", 7, [&] { hud().CheckCrouchStatus(); }, false, 1.1f, {"Pronebutton"}},
        {"prone", 8, [&] { hud().CheckProneStatus(); }, false, 1.1f, {"Crouchbutton"}},
        {"stand up", 9, [&] { hud().CheckCrouchStatus(); }, false, 3.1f, {"Jumpbutton", "PlayercontrolJoystick"}},
        {"jump",
         10,
         [&] { hud().CheckJumpfunc(); },
         true,
         1.1f,
         {"Jumpbutton", "PlayercontrolJoystick", "Getvehiclebutton"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(tutorial().count, row.step);
        row.act();
        EXPECT_EQ(tutorial().count, row.step + 1);
        if (row.again) {
            row.act();
            EXPECT_EQ(tutorial().count, row.step + 1);
        }
        seconds(row.wait);
        EXPECT_EQ(touchable(), row.then);
    }
    EXPECT_FALSE(shown(tutorial().Targetboardobj));
    EXPECT_TRUE(shown(tutorial().Getvehiclebtnhelp));

    // The car: called, walked up to, got into; the flag holds until 10 s at the wheel.
    stationAhead(Vec3(0.0f, 0.0f, 8.0f));
    hud().Getvechiclenow();
    seconds(1.0f);
    EXPECT_EQ(tutorial().count, 12);
    EXPECT_TRUE(shown(tutorial().Followmaphelp));
    teleport(sdk::car::CarController::Obj->transform().position() + Vec3(-2.4f, 0.0f, 0.0f));
    frames(2);
    EXPECT_EQ(tutorial().count, 13);
    hud().Getinvehicle();
    frames(1);
    EXPECT_EQ(tutorial().count, 14);
    EXPECT_TRUE(shown(tutorial().Vehiclecontrolset));
    seconds(9.5f);
    EXPECT_EQ(Prefs::getString(Upgradepage::Tutorialshown), "false");
    EXPECT_FALSE(shown(tutorial().GotoMenu));
    seconds(1.0f);
    EXPECT_TRUE(shown(tutorial().GotoMenu));
    EXPECT_EQ(Prefs::getString(Upgradepage::Tutorialshown), "true");
}

TEST_F(TutorialTest, APlayerWhoNeverGetsInTheCarKeepsTheFlagFalse) {
    tutorial().count = 11;
    stationAhead(Vec3(0.0f, 0.0f, 8.0f));
    hud().Getvechiclenow();
    seconds(30.0f);
    EXPECT_EQ(tutorial().count, 12);
    EXPECT_FALSE(shown(tutorial().GotoMenu));
    EXPECT_EQ(Prefs::getString(Upgradepage::Tutorialshown), "false");
}

TEST_F(TutorialTest, KeysCannotPressAControlTheStepHasNotReached) {
    // At the first step only the stick: the gun's and the crouch button's keys do nothing, and
    // the walking keys count as the stick.
    hold(KeyCode::Q, 0.1f);
    hold(KeyCode::C, 0.1f);
    EXPECT_FALSE(player().IsEquippedweapon);
    EXPECT_FALSE(UIcontrol::CheckCrouch);
    EXPECT_EQ(tutorial().count, 0);
    hold(KeyCode::W, 0.2f);
    EXPECT_EQ(tutorial().count, 1);
    seconds(2.1f);
    // The stick is shown but no longer walks, by touch or by key.
    const Vec3 before = position();
    hold(KeyCode::W, 1.0f);
    EXPECT_LT(math::horizontalDistance(position(), before), 0.05f);
    hold(KeyCode::Q, 0.1f);
    EXPECT_EQ(tutorial().count, 2);
}

// The jump key presses the HUD's jump button, so the jumping step hears it.
TEST_F(TutorialTest, TheJumpKeyPassesTheJumpingStep) {
    tutorial().count = 10;
    tutorial().ShowJumphelp();
    seconds(3.1f);  // the map hint comes and goes, and the button takes touches again
    hold(KeyCode::Space, 0.1f);
    EXPECT_EQ(tutorial().count, 11);
}

// The boards on awkward ground: no ground at all under the random points but a small pad under
// the player, the ground only far to one side, or a cliff edge. Three always stand.
TEST_F(TutorialTest, ThreeBoardsArePlacedOnAwkwardGround) {
    struct Row {
        const char* what;
        Vec3 floorSize;    // the only ground there is, centred under the player...
        Vec3 floorOffset;  // ...shifted by this
        int atLeast;
    };
    const Row rows[] = {
        {"a pad just under the feet", {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 3},
        {"a cliff edge: ground on one side only", {40.0f, 1.0f, 40.0f}, {20.5f, 0.0f, 0.0f}, 3},
        {"open ground: every point finds it", {80.0f, 1.0f, 80.0f}, {0.0f, 0.0f, 0.0f}, 10},
    };
    Createtargetboards& placer = *tutorial()._createtargetboardsref;
    GameObject* high = GameObject::create("Highplayer");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Far above everything else, so the island is out of reach of the 1000-unit rays.
        const Vec3 feet(0.0f, 5000.0f, 0.0f);
        high->transform().setPosition(feet);
        GameObject* ground = GameObject::create("Awkwardground");
        ground->transform().setPosition(feet + row.floorOffset - Vec3(0.0f, 0.5f, 0.0f));
        ground->addComponent<BoxCollider>(row.floorSize);
        frames(1);
        placer.Playerobj = high;
        placer.count = 0;
        placer.Createboardsnow();
        std::vector<GameObject*> placed = boards();
        EXPECT_GE(placer.count, row.atLeast);
        EXPECT_LE(placer.count, Createtargetboards::kMostBoards);
        EXPECT_EQ(int(placed.size()), placer.count);
        for (GameObject* b : placed) {
            EXPECT_LT(math::horizontalDistance(b->transform().position(), feet), 30.0f);
            EXPECT_NEAR(b->transform().position().y, feet.y, 0.6f);
            Rigidbody* body = b->getComponent<Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isKinematic());
            GameObject::destroy(b);
        }
        GameObject::destroy(ground);
        frames(1);
    }
}

// A board standing on the floor goes over when a shot pushes it, as the gun does (it turns dynamic
// and takes an impulse of 10 along the shot).
TEST_F(TutorialTest, AShotBoardFallsOver) {
    Createtargetboards& placer = *tutorial()._createtargetboardsref;
    placer.Playerobj = &player().gameObject();
    placer.count = 0;
    placer.Createboardsnow();
    std::vector<GameObject*> placed = boards();
    ASSERT_FALSE(placed.empty());
    GameObject* board = placed.front();
    Rigidbody& body = *board->getComponent<Rigidbody>();
    seconds(0.5f);
    EXPECT_LT(math::angle(board->transform().up(), math::kUp), 1.0f);  // stands while kinematic
    Vec3 along = board->transform().position() - position();
    along.y = 0.0f;
    body.setKinematic(false);
    body.addForce(math::normalized(along) * 10.0f, ForceMode::Impulse);
    seconds(3.0f);
    EXPECT_GT(math::angle(board->transform().up(), math::kUp), 60.0f);
}

// A battle that is not the tutorial: no tutorial, whatever the run decides.
class RealMatchTest : public testing::GameTest {};

TEST_F(RealMatchTest, TheTutorialRunsOnlyWhenTheBattleIsTheTutorial) {
    struct Row {
        const char* what;
        const char* saved;  // nullptr: no saved flag
        int chosen;
        bool runs;
    };
    const Row rows[] = {
        {"no flag saved", nullptr, Tutorialmode::Saved, false},
        {"first launch", "false", Tutorialmode::Saved, true},
        {"after the tutorial", "true", Tutorialmode::Saved, false},
        {"headless on a first launch", "false", Tutorialmode::Realmatch, false},
        {"--tutorial after the tutorial", "true", Tutorialmode::Tutorial, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.saved) Prefs::setString(Upgradepage::Tutorialshown, row.saved);
        Tutorialmode::Chosen = row.chosen;
        enter("Mainscene");
        EXPECT_EQ(Tutorialscript::Obj != nullptr, row.runs);
        EXPECT_EQ(Prefs::getString(Upgradepage::Tutorialshown), row.saved ? row.saved : "");
    }
}

}  // namespace
}  // namespace kestrel::testing
