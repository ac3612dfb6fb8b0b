// The player's car: calling it to a station, getting in and out, its health, running bots over,
// water, putting it back on its wheels, and what happens without a car or a station.
#include "engine/core/Resources.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/flight/Camfollow.h"
#include "game/flight/Trammovement.h"
#include "game/match/Createplayernow.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/player/Checkvehiclehealth.h"
#include "game/player/Navigatetowardsplayervehicle.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/player/Vehiclepositionatstation.h"
#include "game/world/Tutorialscript.h"
#include "sdk/car/CarController.h"
#include "tests/support/PlayerFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;
using sdk::car::CarController;

// An unset reference and an object under an inactive parent both count as not shown, so a false
// result alone does not prove that the object exists.
bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// Compares object identity, not names, so another object with the same name does not count.
bool registered(const GameObject& g) {
    const auto& all = Allitemscontainer::Obj->Allenemies;
    return std::any_of(all.begin(), all.end(), [&](const Ref<GameObject>& e) { return e.get() == &g; });
}

// The battle with the player landed on the level test floor, high over the island; stations are
// the test's own, on the floor.
class VehicleTest : public PlayerTest {
protected:
    // These helpers look the shared instance up on every call, so they follow a car that is
    // destroyed and spawned anew. They dereference it unchecked: a test that removes the car has
    // to test the instance for null before using them.
    UIcontrol& hud() { return *UIcontrol::Obj; }
    CarController& car() { return *CarController::Obj; }
    Checkvehiclehealth& health() { return *Checkvehiclehealth::Obj; }
    // The object that is moved, turned and parented to the car: the main player object where one
    // is set, otherwise the player's own.
    GameObject& root() { return player().Mainpalyerobj ? *player().Mainpalyerobj : player().gameObject(); }
    GameObject& carTarget() { return health()._AIplayertargetscript->gameObject(); }

    /// Only these stations.
    void stations(const std::vector<Vec3>& places) {
        // Empties the list but leaves the older station objects in the scene. It has to come
        // before the loop, or the new stations would be dropped with the old; the frame at the end
        // gives the new ones time to start up before anything searches for them.
        Allitemscontainer::Obj->Allvehiclestationpositions.clear();
        for (const Vec3& p : places) {
            GameObject* s = GameObject::create("Teststation");
            s->transform().setPosition(p);
            s->addComponent<Vehiclepositionatstation>();
        }
        frames(1);
    }
    /// The car called to a station at `offset` from the player, settled there on its wheels.
    void callCar(Vec3 offset = Vec3(0.0f, 0.0f, 8.0f)) {
        // The station has to exist before the call, because the call picks its target from the
        // list. Replacing the list also leaves this station as the single candidate.
        stations({start + offset});
        hud().Getvechiclenow();
        seconds(1.0f);
    }
    void getIn() {
        hud().Getinvehicle();
        frames(1);
    }
    /// Out of the car if in it, and the car parked.
    void putAway() {
        // Getting out also parks the car, so a driven car needs no separate call. Going back to
        // the start afterwards keeps the offsets of the next row valid.
        if (player().Isplayerinvehicle) {
            hud().Getoutofvehicle();
        } else {
            hud().Disablevehicle();
        }
        teleport(start);
    }
    GameObject* box(const char* name, Vec3 centre, Vec3 size, int layer = 0) {
        GameObject* g = GameObject::create(name);
        g->setLayer(layer);
        g->transform().setPosition(centre);
        g->addComponent<BoxCollider>(size);
        return g;
    }
    /// The car held exactly where it is put (a kinematic body ignores the springs).
    void pin(const Vec3& at) {
        // Stays in force until the caller makes the body dynamic again, so a test that pins the
        // car has to undo it before its next drive.
        car().rigidbody()->setKinematic(true);
        car().transform().setPositionAndRotation(at, math::kIdentity);
    }
};

// ---------------------------------------------------------------------------------------------
// Calling the car

TEST_F(VehicleTest, TheCarWaitsHiddenUntilCalledAndComesToTheStationWithTheGuide) {
    ASSERT_NE(CarController::Obj, nullptr);
    ASSERT_NE(Checkvehiclehealth::Obj, nullptr);
    EXPECT_EQ(car().gameObject().name(), "Car1(Clone)");  // vehicle index 0
    EXPECT_FALSE(car().gameObject().activeSelf());
    EXPECT_TRUE(shown(hud().Getvehiclebutton));
    EXPECT_FALSE(Navigatetowardsplayervehicle::Obj->gameObject().activeSelf());

    callCar(Vec3(6.0f, 0.0f, 10.0f));
    EXPECT_TRUE(car().gameObject().activeInHierarchy());
    EXPECT_NEAR(math::horizontalDistance(car().transform().position(), start + Vec3(6.0f, 0.0f, 10.0f)), 0.0f, 0.05f);
    EXPECT_NEAR(car().transform().position().y, floorY, 0.1f);  // on its wheels on the floor
    EXPECT_LT(math::angle(car().transform().up(), math::kUp), 2.0f);
    EXPECT_FALSE(shown(hud().Getvehiclebutton));
    EXPECT_TRUE(Navigatetowardsplayervehicle::Obj->gameObject().activeInHierarchy());
    EXPECT_FALSE(car().engineRunning());
}

TEST_F(VehicleTest, TheNearestStationFartherThanOneUnitIsChosenAndTiesKeepTheEarlier) {
    // The player stands at x 0 on the floor, so these distances are exact.
    ASSERT_EQ(position().x, 0.0f);
    // Offsets are added to this measured position rather than to the start point, so a small
    // difference in height cannot turn a distance of exactly 1 into slightly more.
    const Vec3 p = position();
    struct Row {
        const char* what;
        std::vector<Vec3> offsets;
        int chosen;  // index into offsets, or -1: the last position found stays
    };
    // In the first row the distances are 9, 4 and 6, so index 1 wins. The tie rows hold the same
    // two stations in both orders, which shows that list order decides and not the side: a later
    // station has to be strictly nearer to replace an earlier one.
    const Row rows[] = {
        {"the nearest", {{0, 0, 9}, {4, 0, 0}, {0, 0, -6}}, 1},
        {"underfoot does not count", {{0.5f, 0, 0}, {0, 0, 7}}, 1},
        {"exactly 1 does not count", {{1, 0, 0}, {0, 0, 2}}, 1},
        {"a tie keeps the earlier", {{3, 0, 0}, {-3, 0, 0}}, 0},
        {"a tie keeps the earlier, whichever side", {{-3, 0, 0}, {3, 0, 0}}, 0},
        {"none far enough: the last one found", {{0.5f, 0, 0}}, -1},
        {"no stations: the last one found", {}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Vec3 before(11.0f, 22.0f, 33.0f);
        // A position that matches no station, planted so that the rows with -1 can tell "left
        // unchanged" from "reset to the origin".
        hud().NearestVehiclestationposition = before;
        std::vector<Vec3> places;
        for (const Vec3& o : row.offsets) places.push_back(p + o);
        stations(places);
        const Vec3 expected = row.chosen < 0 ? before : places[std::size_t(row.chosen)];
        // The search both returns its result and stores it. The stored copy matters because a
        // later call without a station falls back on it.
        EXPECT_EQ(hud().GetNearestvehicleposition(), expected);
        EXPECT_EQ(hud().NearestVehiclestationposition, expected);
    }
}

TEST_F(VehicleTest, WithoutAStationTheCarGoesWhereItWasCalledToLast) {
    EXPECT_EQ(hud().NearestVehiclestationposition, Vec3(0.0f));  // the origin before any call
    callCar(Vec3(0.0f, 0.0f, 12.0f));
    const Vec3 first = start + Vec3(0.0f, 0.0f, 12.0f);
    hud().Disablevehicle();
    ASSERT_FALSE(car().gameObject().activeSelf());
    stations({});
    // Moves the player 20 units away, so a car that came to the player instead of the remembered
    // place would miss the 0.05 tolerance by far.
    teleport(start + Vec3(20.0f, 0.0f, 0.0f));
    hud().Getvechiclenow();
    seconds(0.5f);
    EXPECT_TRUE(car().gameObject().activeInHierarchy());
    EXPECT_NEAR(math::horizontalDistance(car().transform().position(), first), 0.0f, 0.05f);
    EXPECT_EQ(hud().NearestVehiclestationposition, first);
}

TEST_F(VehicleTest, CallsThatCannotBeMetChangeNothingAndSayWhy) {
    struct Row {
        const char* what;
        bool driving;
        bool destroyed;
        bool noCar;
    };
    const Row rows[] = {
        {"while driving", true, false, false},
        {"the car destroyed", false, true, false},
        {"no car in the scene", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Parking cannot undo a wrecked or deleted car, so the fixture is taken down and built up
        // by hand between cases; the framework's own teardown then handles the last one.
        TearDown();  // a fresh battle for each case
        SetUp();
        callCar();
        if (row.driving) getIn();
        if (row.destroyed) {
            // Far above the 100 health of this car, so a single hit destroys it.
            health().CheckPlayervehiclehealth(1000);
            frames(1);
        }
        if (row.noCar) {
            GameObject::destroy(&car().gameObject());
            frames(1);
            ASSERT_EQ(CarController::Obj, nullptr);
        }
        // The null test comes first because car() dereferences the instance, which is gone in the
        // last row. Visibility and place are taken before the refused call, so the checks below
        // compare against the car's real state in each case.
        const bool carShown = CarController::Obj && car().gameObject().activeInHierarchy();
        const Vec3 carAt = CarController::Obj ? car().transform().position() : Vec3(0.0f);
        // A fresh station well away from the car: if the call were wrongly honoured, the car would
        // jump some 30 units, far over the 0.5 allowed below for settling.
        stations({start + Vec3(-30.0f, 0.0f, 0.0f)});
        const bool buttonShown = shown(hud().Getvehiclebutton);
        hud().Getvechiclenow();
        frames(2);
        if (CarController::Obj) {
            EXPECT_EQ(car().gameObject().activeInHierarchy(), carShown);
            EXPECT_LT(math::distance(car().transform().position(), carAt), 0.5f);
        }
        EXPECT_EQ(shown(hud().Getvehiclebutton), buttonShown);
        EXPECT_EQ(player().Isplayerinvehicle, row.driving);
    }
}

// ---------------------------------------------------------------------------------------------
// In and out

TEST_F(VehicleTest, WalkingUpShowsGetInAndWalkingOffHidesIt) {
    // The player lands facing the way the transport flew: turned to +z first, towards the car.
    ASSERT_NE(Camfollow::Obj, nullptr);
    Camfollow::Obj->roty = 0.0f;
    seconds(0.5f);
    // The signed difference between angles is used because a heading just below 360 is also close
    // to 0. The rows below depend on this heading, as W has to lead towards the car.
    ASSERT_NEAR(math::deltaAngle(root().transform().eulerAngles().y, 0.0f), 0.0f, 0.5f);
    callCar();  // 8 ahead; the player faces it
    struct Row {
        const char* what;
        KeyCode key;
        float seconds;
        bool getIn;
    };
    // The rows build on each other, with no teleport in between. At about 6 units a second the
    // player covers roughly 1.8, then 5.4 in total, which is close to the boot at 5.9. Backing off
    // for 1.5 s undoes more than that, and the last 3 s would carry the player through the car if
    // it were not solid.
    const Row rows[] = {
        {"short of the car", KeyCode::W, 0.3f, false},
        {"up to its boot", KeyCode::W, 0.6f, true},
        {"back off", KeyCode::S, 1.5f, false},
        {"up again, and on into it", KeyCode::W, 3.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        hold(row.key, row.seconds);
        frames(2);
        EXPECT_EQ(shown(hud().Getinbutton), row.getIn);
    }
    // Parked, the car is solid: the player stands at its boot, not inside it.
    EXPECT_TRUE(car().rigidbody()->isKinematic());
    // The bumper is 2.1 from the car's middle, and 0.3 more is kept clear. With the car 8 ahead,
    // the player has to stop short of about 5.6.
    EXPECT_LT(position().z, car().transform().position().z - 2.1f - 0.3f);
    // A drive is no walk up: the button waits for the player on foot.
    getIn();
    EXPECT_FALSE(shown(hud().Getinbutton));
    hud().Getoutofvehicle();
    EXPECT_FALSE(shown(hud().Getinbutton));
}

TEST_F(VehicleTest, GettingInHandsTheWheelCameraAndHealthBarToTheCar) {
    callCar();
    // Two different values, set before getting in, so the fill of the shared bar reveals whose
    // health it shows: 60 of 100 gives 0.6, the player's would give 0.4.
    player().Health = 40.0f;
    health().Healthvalue = 60;
    getIn();
    EXPECT_TRUE(player().Isplayerinvehicle);
    EXPECT_FALSE(shown(hud().Playercontroset));
    EXPECT_TRUE(shown(hud().Rccsetup));
    EXPECT_TRUE(shown(hud().Getoutbutton));
    EXPECT_FALSE(shown(hud().Getinbutton));
    EXPECT_TRUE(shown(hud().Playervehiclecontrolset));
    EXPECT_TRUE(hud().Playerhealthsetup->transform().isChildOf(hud().Playervehiclecontrolset->transform()));
    EXPECT_TRUE(hud().Hiteffect->transform().isChildOf(hud().Playervehiclecontrolset->transform()));
    EXPECT_FLOAT_EQ(hud().Healthvalue->fillAmount(), 0.6f);  // the car's, not the player's 0.4
    EXPECT_FALSE(root().getComponent<CharacterController>()->enabled());
    // This switch is global to the physics world and not tied to either object, so getting out has
    // to turn it back; the test for getting out checks that.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(8, 10));
    EXPECT_TRUE(root().transform().isChildOf(car().transform()));
    // The player rides at the place of the car's trigger object. The same check after the drive
    // shows that the player is carried along and not just placed there once.
    EXPECT_NEAR(math::distance(root().transform().position(), health().Triggerobj->transform().position()), 0.0f,
                1e-3f);
    EXPECT_TRUE(car().engineRunning());
    EXPECT_TRUE(car().canControl);
    EXPECT_FALSE(Navigatetowardsplayervehicle::Obj->gameObject().activeInHierarchy());
    // The car's target stands in the list of enemies while it is driven and is taken out when the
    // player leaves, so a parked car is no entry there.
    EXPECT_TRUE(registered(carTarget()));
    // The car's camera has the view; the player does not stand through the roof.
    frames(1);
    EXPECT_EQ(Camera::main(), car().gameObject().getComponentInChildren<Camera>());
    std::vector<Renderer*> body;
    player()._Anim->gameObject().getComponentsInChildren(body);
    // A loop over an empty list would pass without checking anything, so at least one renderer is
    // required first.
    ASSERT_FALSE(body.empty());
    for (Renderer* r : body) EXPECT_FALSE(r->enabled()) << r->gameObject().name();

    // W drives off with the player in it.
    const Vec3 from = car().transform().position();
    hold(KeyCode::W, 2.0f);
    EXPECT_GT(math::distance(car().transform().position(), from), 5.0f);
    EXPECT_NEAR(math::distance(root().transform().position(), health().Triggerobj->transform().position()), 0.0f,
                1e-3f);
}

TEST_F(VehicleTest, GettingOutTakesTheFirstFreeSideThreeUnitsOut) {
    struct Row {
        const char* what;
        bool left, right, front, back, above;  // walls
        Vec3 step;                             // in the car's frame (+x right, +z ahead), from its origin
        bool positinset;
    };
    // Each row adds one wall to the row before, so every step of the search order (left, right,
    // front, back, above) is reached by blocking just the choices ahead of it. With all five
    // blocked, the player is left at the car's own position.
    const Row rows[] = {
        {"open all round: the left", false, false, false, false, false, {-3, 0, 0}, true},
        {"walled left: the right", true, false, false, false, false, {3, 0, 0}, true},
        {"walls left and right: the front", true, true, false, false, false, {0, 0, 3}, true},
        {"and in front: the back", true, true, true, false, false, {0, 0, -3}, true},
        {"and behind: above", true, true, true, true, false, {0, 3, 0}, true},
        {"boxed in on all five sides: the car's own place", true, true, true, true, true, {0, 0, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        callCar();
        getIn();
        // The car faces +z (the test station's heading); walls a metre off each side.
        const Vec3 c = car().transform().position();
        std::vector<GameObject*> walls;
        // The wall is 1 thick around 2.4, so it spans 1.9 to 2.9 and cuts the way to the spot 3
        // units out. The front and back walls span 3.1 to 4.1, a metre past the bumper and right
        // against their spots; the roof spans 2.75 to 3.25 around the spot above.
        if (row.left) walls.push_back(box("Left", c + Vec3(-2.4f, 1.0f, 0.0f), Vec3(1.0f, 3.0f, 8.0f)));
        if (row.right) walls.push_back(box("Right", c + Vec3(2.4f, 1.0f, 0.0f), Vec3(1.0f, 3.0f, 8.0f)));
        if (row.front) walls.push_back(box("Front", c + Vec3(0.0f, 1.0f, 3.6f), Vec3(8.0f, 3.0f, 1.0f)));
        if (row.back) walls.push_back(box("Back", c + Vec3(0.0f, 1.0f, -3.6f), Vec3(8.0f, 3.0f, 1.0f)));
        if (row.above) walls.push_back(box("Roof", c + Vec3(0.0f, 3.0f, 0.0f), Vec3(8.0f, 0.5f, 8.0f)));
        const Transform& t = car().transform();
        const Vec3 carAt = t.position();
        // Built from the car's own axes, so a slight lean on its springs moves the expected spot
        // too. It is worked out before getting out, because that call parks the car.
        const Vec3 expected = carAt + t.right() * row.step.x + t.up() * row.step.y + t.forward() * row.step.z;
        hud().Getoutofvehicle();
        EXPECT_LT(math::distance(root().transform().position(), expected), 1e-3f);
        // False means that no free spot was found. In the flags below, true means that the side is
        // blocked, so they match the wall columns of the row directly.
        EXPECT_EQ(hud().positinset, row.positinset);
        EXPECT_EQ(hud().Checkleftside, row.left);
        EXPECT_EQ(hud().Checkright, row.right);
        EXPECT_EQ(hud().Checkforward, row.front);
        EXPECT_EQ(hud().Checkbackward, row.back);
        EXPECT_EQ(hud().CheckUpwards, row.above);
        // The walls go before the next call, or the car of the next row would arrive between them.
        // The player is already out here, so putAway takes its branch for a parked car.
        for (GameObject* w : walls) GameObject::destroy(w);
        putAway();
    }
}

TEST_F(VehicleTest, GettingOutGivesBackTheOnFootControlsAndParksTheCar) {
    callCar();
    player().Health = 40.0f;
    getIn();
    // A turn of 40 degrees, made with the player on board, keeps the heading checks below from
    // passing just because everything still points along 0.
    car().placeUpright(car().transform().position(), 40.0f);  // turned, with the player
    frames(1);
    // Read while the car is still in use and compared with the player's heading after leaving it.
    const float carYaw = car().transform().eulerAngles().y;
    ASSERT_NEAR(carYaw, 40.0f, 0.5f);
    hud().Getoutofvehicle();
    frames(1);
    EXPECT_FALSE(player().Isplayerinvehicle);
    EXPECT_TRUE(shown(hud().Playercontroset));
    EXPECT_FALSE(shown(hud().Rccsetup) || shown(hud().Getoutbutton) || shown(hud().Getinbutton) ||
                 shown(hud().Playervehiclecontrolset));
    EXPECT_TRUE(hud().Playerhealthsetup->transform().isChildOf(hud().Playercontroset->transform()));
    EXPECT_TRUE(hud().Hiteffect->transform().isChildOf(hud().Playercontroset->transform()));
    EXPECT_FLOAT_EQ(hud().Healthvalue->fillAmount(), 0.4f);  // the player's again
    EXPECT_TRUE(root().getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(8, 10));
    EXPECT_EQ(root().transform().parent(), nullptr);
    // Leaving has to drop both the parent and any lean taken over from the car, keeping just the
    // heading, or the player would walk about tilted.
    EXPECT_NEAR(math::angle(root().transform().up(), math::kUp), 0.0f, 1e-3f);
    EXPECT_NEAR(math::deltaAngle(root().transform().eulerAngles().y, carYaw), 0.0f, 0.01f);
    // The camera's yaw has to match as well as the body's: the player turns to follow it, so an
    // old value would swing the player away from the car's heading in the next frames.
    EXPECT_NEAR(math::deltaAngle(player()._Camfollowref->roty, carYaw), 0.0f, 0.01f);
    EXPECT_FALSE(car().gameObject().activeSelf());
    EXPECT_FALSE(car().engineRunning());
    EXPECT_FALSE(car().canControl);
    EXPECT_TRUE(shown(hud().Getvehiclebutton));
    EXPECT_FALSE(registered(carTarget()));
    // The trigger stays ready for the next time the car is called and walked up to; a destroyed
    // car has it switched off instead.
    EXPECT_TRUE(health().Triggerobj->activeSelf());
    std::vector<Renderer*> body;
    player()._Anim->gameObject().getComponentsInChildren(body);
    for (Renderer* r : body) EXPECT_TRUE(r->enabled()) << r->gameObject().name();
    // On foot again: the stick walks.
    const Vec3 from = position();
    hold(KeyCode::W, 1.0f);
    EXPECT_GT(math::horizontalDistance(position(), from), 3.0f);
}

TEST_F(VehicleTest, TheKeysCallTheCarGetInAndGetOut) {
    stations({start + Vec3(0.0f, 0.0f, 8.0f)});
    // Holds the key for one frame and releases it for another, so two presses of E are two
    // separate events: the first gets in, the second gets out. Without the release, the second
    // press would not be a new one.
    auto press = [&](KeyCode k) {
        engine().input().pressKey(k);
        frames(1);
        engine().input().releaseKey(k);
        frames(1);
    };
    press(KeyCode::V);
    EXPECT_TRUE(car().gameObject().activeInHierarchy());
    seconds(1.0f);
    // Puts the player beside the car, 2.4 units to the side of its middle, close enough for the
    // button to appear. E is pressed after the assert has confirmed that.
    teleport(car().transform().position() + Vec3(-2.4f, 0.0f, 0.0f));
    frames(2);
    ASSERT_TRUE(shown(hud().Getinbutton));
    press(KeyCode::E);
    EXPECT_TRUE(player().Isplayerinvehicle);
    press(KeyCode::E);
    EXPECT_FALSE(player().Isplayerinvehicle);
    EXPECT_FALSE(car().gameObject().activeSelf());
}

TEST_F(VehicleTest, WithoutACarGettingOutStillGivesBackTheOnFootControls) {
    GameObject::destroy(&CarController::Obj->gameObject());
    frames(1);
    ASSERT_EQ(CarController::Obj, nullptr);
    // Both shared instances belong to the car and go with it. The frame before lets the deletion
    // finish; every call below has to cope with the two being null.
    ASSERT_EQ(Checkvehiclehealth::Obj, nullptr);
    hud().Getvechiclenow();
    hud().Getinvehicle();
    EXPECT_FALSE(player().Isplayerinvehicle);
    EXPECT_TRUE(shown(hud().Playercontroset));
    // As a drive would have left them.
    player().Isplayerinvehicle = true;
    // There is no car to get into, so the driving state is built by hand: flag set, on-foot
    // controls hidden, exit button shown, camera off. Getting out then has to reverse all four,
    // and each is checked.
    hud().Playercontroset->setActive(false);
    hud().Getoutbutton->setActive(true);
    player().Disablecamera();
    hud().Getoutofvehicle();
    frames(1);
    EXPECT_FALSE(player().Isplayerinvehicle);
    EXPECT_TRUE(shown(hud().Playercontroset));
    EXPECT_FALSE(shown(hud().Getoutbutton));
    EXPECT_TRUE(player()._Camfollowref->_cameraobj->enabled());
}

// ---------------------------------------------------------------------------------------------
// Health, water, running over

TEST_F(VehicleTest, HitsWearTheCarDownAndADestroyedCarPutsTheDriverOutForGood) {
    callCar();
    getIn();
    // The car starts at 100, so 30 leaves 70 and the bar reads 0.7. The second hit takes exactly
    // the remaining 70, which shows that reaching zero is enough to destroy it.
    health().CheckPlayervehiclehealth(30);
    EXPECT_EQ(health().Healthvalue, 70);
    EXPECT_FLOAT_EQ(hud().Healthvalue->fillAmount(), 0.7f);
    EXPECT_TRUE(shown(hud().Hiteffect));
    EXPECT_TRUE(player().Isplayerinvehicle);

    health().CheckPlayervehiclehealth(70);
    EXPECT_TRUE(health().IsDead);
    EXPECT_FALSE(player().Isplayerinvehicle);
    EXPECT_FALSE(car().gameObject().activeSelf());
    EXPECT_FALSE(health().Triggerobj->activeSelf());
    EXPECT_FALSE(shown(hud().Getvehiclebutton));
    health().CheckPlayervehiclehealth(10);  // a wreck takes no more
    EXPECT_EQ(health().Healthvalue, 0);
    // Waits to see that nothing brings the button back later, as parking an intact car would do.
    seconds(1.0f);
    EXPECT_FALSE(shown(hud().Getvehiclebutton));
    EXPECT_TRUE(shown(hud().Playercontroset));
}

TEST_F(VehicleTest, WaterEndsADriveAtOnceButNotAParkedCar) {
    // Both cases place the same water; what differs is whether someone is driving. The parked car
    // has to stay visible in it, while the driven one is put away and its driver set down on foot.
    for (const bool driving : {false, true}) {
        SCOPED_TRACE(driving ? "driving" : "parked");
        callCar();
        if (driving) getIn();
        // The box is 2 high and centred 0.9 below the car's origin, so its surface reaches 0.1
        // above it. It lies on layer 4 instead of the default 0 and reaches 10 units each way, so
        // the car is within it as soon as it appears.
        GameObject* water =
            box("Water", car().transform().position() + Vec3(0.0f, -0.9f, 0.0f), Vec3(20.0f, 2.0f, 20.0f), 4);
        frames(2);
        EXPECT_FALSE(player().Isplayerinvehicle);
        EXPECT_EQ(car().gameObject().activeSelf(), !driving);
        GameObject::destroy(water);
        putAway();
    }
}

// A bot's bone in front of the car: one hit box, tagged and wired as a bot's, of the bot given.
GameObject* boneOf(AIplayerhealthscript& bot, const Vec3& at) {
    GameObject* g = GameObject::create("Testbone");
    g->setTag("HitBox");
    g->setLayer(9);
    g->transform().setPosition(at);
    auto* body = g->addComponent<Rigidbody>();
    // Kinematic and without gravity, the bone hangs exactly where it is placed, which the
    // distances worked out by the caller rely on.
    body->setKinematic(true);
    body->setUseGravity(false);
    auto* shape = g->addComponent<BoxCollider>(Vec3(0.4f));
    // As a trigger it reports the overlap without pushing back, so the car keeps the speed it was
    // given.
    shape->setTrigger(true);
    shape->setStaticTriggerEvents(false);
    // Ties the hit to the bot's health component, so a bone in front of the car can hurt a bot
    // that stands far away.
    g->addComponent<AIplayerhitbox>()->_Healthscript = &bot;
    return g;
}

TEST_F(VehicleTest, RunningABotOverHurtsItByTheSpeedRoundedUpAsThePlayersHit) {
    // The bot stands far off on the island; only its test bone is in the car's way.
    const Vec3 feet = onFootStart() + Vec3(60.0f, 0.0f, 0.0f);
    // The point found has to be on the navigation mesh within 30 units of the wanted spot; the
    // assert ends the test if there is none, since the bot is placed from this result.
    NavMeshHit ground;
    ASSERT_TRUE(NavMesh::samplePosition(feet, ground, 30.0f));
    GameObject* botObject = Trammovement::Obj->CreateAIplayernow(
        "AIplayer/Character1", ground.position + Vec3(0.0f, 0.9f, 0.0f), math::kIdentity);
    ASSERT_NE(botObject, nullptr);
    frames(1);
    auto* bot = botObject->getComponent<AIplayermovementcontroller>();
    auto* life = botObject->getComponent<AIplayerhealthscript>();
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(life, nullptr);
    struct Row {
        const char* what;
        float speed;
        int healthBefore, healthAfter;
        bool botDead;
    };
    // The damage is the speed rounded up: 12.3 gives 13 and 300 becomes 287, while 4.6 gives 5 and
    // leaves 295. In the third row the same 13 takes exactly the last health, so zero counts as
    // eliminated.
    const Row rows[] = {
        {"12.3 units a second: 13", 12.3f, 300, 287, false},
        {"4.6 units a second: 5", 4.6f, 300, 295, false},
        {"13 left: eliminated, the player's", 12.3f, 13, 0, false},
        {"a dead bot: nothing", 12.3f, 0, 0, true},
    };
    callCar();
    getIn();  // driven: a parked car is held still
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The counter runs on through all the rows, so each one compares with the value it started
        // from.
        const int killsBefore = hud().Totalenemieskilledbyplayecount;
        life->Health = row.healthBefore;
        // The rows share one bot, and the third one kills it, so health and both death flags are
        // set afresh. Clearing the target and the engaged flag as well means that a target found
        // after the hit must come from that hit.
        life->IsDead = bot->IsDead = row.botDead;
        bot->IsEngaged = false;
        bot->Targetaiplayerscript = nullptr;
        // Along +z, the bone just ahead of the bumper (2.1 from the middle): one step at the
        // speed carries the body 0.02 into it, short of anything else of the car's.
        const Vec3 c = start + Vec3(0.0f, 0.0f, 8.0f);
        // Brings the car back to the same place and heading for every row. The two frames let it
        // settle, and its position is read after them so that the bone is lined up with where it
        // really stands.
        car().placeUpright(c, 0.0f);
        frames(2);
        const Vec3 at = car().transform().position();
        // The distance covered in one physics step of 0.02 s: 0.246 at speed 12.3. The bone is 0.4
        // deep, so its near face starts 0.226 ahead of the bumper, and the first step carries the
        // car 0.02 into it.
        const float step = row.speed * 0.02f;
        GameObject* bone = boneOf(*life, at + Vec3(0.0f, 0.7f, 2.1f + 0.2f + step - 0.02f));
        frames(1);
        car().rigidbody()->setVelocity(car().transform().forward() * row.speed);
        // Two physics steps: the second finds the overlap the first moved into (a step meets
        // what the one before left).
        engine().frame(40000);
        // Stops the car before the checks, so the frame run at the end of the row does not carry
        // it further forward.
        car().rigidbody()->setVelocity(Vec3(0.0f));
        EXPECT_EQ(life->Health, row.healthAfter);
        if (!row.botDead) {
            // The bot turns on the player and not on the car, so being run over counts as an
            // attack by the driver.
            EXPECT_EQ(bot->Targetaiplayerscript.get(), playerTracker());
        }
        // Zero health counts as a kill just when the bot was alive before: the last row starts and
        // ends at zero and must not raise the counter.
        const bool eliminated = row.healthAfter <= 0 && !row.botDead;
        EXPECT_EQ(hud().Totalenemieskilledbyplayecount, killsBefore + (eliminated ? 1 : 0));
        if (eliminated) {
            EXPECT_EQ(hud().Eliminatedtext->text, "You have eliminated " + bot->AIplayername);
        }
        // Removed, with a frame for the deletion to take effect, before the next row moves the car
        // back to its place.
        GameObject::destroy(bone);
        frames(1);
    }
}

// ---------------------------------------------------------------------------------------------
// Back on its wheels

TEST_F(VehicleTest, ACarOnItsRoofOrFallenThroughTheWorldIsPutBackOnItsWheels) {
    struct Row {
        const char* what;
        bool driving;
        Quat turn;
        float lift;    // the origin this far over where it stood
        float within;  // seconds (after a first one lying there)
    };
    // The first two rows lay the car over and lift it so that it rests on its roof or side. The
    // third keeps it level and drops it 30 units, so there its height alone has to bring it back,
    // and much sooner.
    const Row rows[] = {
        {"parked on its roof", false, math::euler(0.0f, 0.0f, 180.0f), 1.55f, 1.5f},
        {"driven onto its side", true, math::euler(0.0f, 0.0f, 90.0f), 0.95f, 1.5f},
        {"fallen under the floor", true, math::kIdentity, -30.0f, 0.2f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        callCar();
        if (row.driving) getIn();
        const Vec3 good = car().transform().position();
        Transform& t = car().transform();
        // Put there by a crash: lying as it is, or far below where it stood.
        t.setPositionAndRotation(good + Vec3(0.0f, row.lift, 0.0f), row.turn);
        // Clears the motion left from settling or driving, so the car starts the row at rest in
        // its new pose and does not roll or slide back by itself.
        car().rigidbody()->setVelocity(Vec3(0.0f));
        car().rigidbody()->setAngularVelocity(Vec3(0.0f));
        // Also checks that the car is not turned back within the first second, so a brief tilt is
        // left alone. The fallen car skips this wait, since it is expected back within 0.2 s.
        if (row.lift > 0.0f) {
            seconds(1.0f);  // lying there a while first
            EXPECT_GT(math::angle(t.up(), math::kUp), 60.0f);
        }
        seconds(row.within);
        EXPECT_LT(math::angle(t.up(), math::kUp), 5.0f);
        EXPECT_LT(math::distance(t.position(), good), 0.5f);
        if (row.driving) {
            // Putting the car back has to take the driver with it: the player is still attached,
            // not left behind at the crash.
            EXPECT_TRUE(root().transform().isChildOf(t));
        }
        putAway();
    }
}

// ---------------------------------------------------------------------------------------------
// The car chosen on the vehicle page

TEST_F(VehicleTest, TheSelectedVehicleIsTheOneSpawnedWithItsOwnHealth) {
    struct Row {
        int index;
        const char* name;  // none: no such car
        int health;
    };
    // The row without a name has to stay last. Every pass starts by destroying the current car
    // through its instance, which would be null after a row that spawns none, so the loop ends
    // there.
    const Row rows[] = {{0, "Car1(Clone)", 100}, {1, "Car2(Clone)", 150}, {2, "Car3(Clone)", 200}, {7, nullptr, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        // The old car has to be gone before the spawner wakes; the frame lets its shared instance
        // clear, so a car found afterwards is the new one.
        GameObject::destroy(&CarController::Obj->gameObject());
        frames(1);
        Vehicleupgradepage::Vehicleindexindexvalue = row.index;
        GameObject* spawner = GameObject::create("Spawner");
        spawner->setActive(false);  // it spawns as it wakes: told what first
        spawner->addComponent<Createplayernow>()->Currneobjecttype = Objecttype::Vehicle;
        spawner->setActive(true);
        frames(1);
        if (!row.name) {
            EXPECT_EQ(CarController::Obj, nullptr);
            hud().Getvechiclenow();  // nothing to call
            break;
        }
        ASSERT_NE(CarController::Obj, nullptr);
        EXPECT_EQ(car().gameObject().name(), row.name);
        EXPECT_EQ(health().Healthvalue, row.health);
        EXPECT_FALSE(car().gameObject().activeSelf());
        callCar();
        getIn();
        // Half of 100, 150 and 200 is 50, 75 and 100. A bar measured against a fixed 100 would
        // show 0.75 for the second car instead of 0.5.
        health().CheckPlayervehiclehealth(row.health / 2);
        EXPECT_FLOAT_EQ(hud().Healthvalue->fillAmount(), 0.5f);  // half of its own health
        putAway();
    }
}

// ---------------------------------------------------------------------------------------------
// The tutorial's car steps (only with a tutorial in the scene)

TEST_F(VehicleTest, TheTutorialsCarStepsFollowTheCarInOrder) {
    // Stored before the tutorial component is created, so it starts as not yet shown; the last
    // timed step is expected to turn this into "true".
    Prefs::setString(Upgradepage::Tutorialshown, "false");
    GameObject* t = GameObject::create("Tutorial");
    auto* tutorial = t->addComponent<Tutorialscript>();
    auto panel = [&](const char* name) {
        GameObject* g = GameObject::create(name, &t->transform());
        return Ref<GameObject>(g);
    };
    tutorial->Getvehiclebtnhelp = panel("Getvehiclebtnhelp");
    tutorial->Followmaphelp = panel("Followmaphelp");
    tutorial->GetInvehiclehelp = panel("GetInvehiclehelp");
    tutorial->Vehiclecontrolset = panel("Vehiclecontrolset");
    tutorial->GotoMenu = panel("GotoMenu");
    // Panels of later steps start hidden, so each check that one is visible proves that its own
    // step opened it.
    tutorial->Followmaphelp->setActive(false);
    tutorial->GetInvehiclehelp->setActive(false);
    tutorial->Vehiclecontrolset->setActive(false);
    tutorial->GotoMenu->setActive(false);
    frames(1);
    // Skips straight to the car steps. It is set after the frame above, so the component's
    // start-up cannot overwrite it. From here the call moves the count to 12, reaching the car to
    // 13, getting in to 14 and getting out to 15.
    tutorial->count = 11;

    callCar();
    EXPECT_EQ(tutorial->count, 12);
    EXPECT_FALSE(tutorial->Getvehiclebtnhelp->activeSelf());
    EXPECT_TRUE(tutorial->Followmaphelp->activeSelf());

    // The same spot beside the car as in the key test, within reach of it; being there completes
    // this step without any button press.
    teleport(car().transform().position() + Vec3(-2.4f, 0.0f, 0.0f));
    frames(2);
    EXPECT_EQ(tutorial->count, 13);
    EXPECT_FALSE(tutorial->Followmaphelp->activeSelf());
    EXPECT_TRUE(tutorial->GetInvehiclehelp->activeSelf());

    getIn();
    EXPECT_EQ(tutorial->count, 14);
    EXPECT_FALSE(tutorial->GetInvehiclehelp->activeSelf());
    EXPECT_TRUE(tutorial->Vehiclecontrolset->activeSelf());
    // The two waits bracket a delay of about ten seconds after getting in: the menu panel is still
    // hidden at 9.5 s and open by 10.5 s.
    seconds(9.5f);
    EXPECT_FALSE(tutorial->GotoMenu->activeSelf());
    seconds(1.0f);
    EXPECT_TRUE(tutorial->GotoMenu->activeSelf());
    EXPECT_EQ(Prefs::getString(Upgradepage::Tutorialshown), "true");

    hud().Getoutofvehicle();
    EXPECT_EQ(tutorial->count, 15);
    EXPECT_FALSE(tutorial->Vehiclecontrolset->activeSelf());
    // Steps are taken once: another call changes the count no more.
    hud().Getvechiclenow();
    EXPECT_EQ(tutorial->count, 15);
}

// ---------------------------------------------------------------------------------------------
// The guide's distance check

TEST_F(VehicleTest, ThePlayerLosesTheCarPast500UnitsOnFootOnly) {
    struct Row {
        const char* what;
        float distance;
        bool driving;
        bool kept;
    };
    // The limit itself still counts as near: 500 keeps the car and 500.1 sends it away, so the
    // comparison is strict. The last row is well beyond it, and the driving flag alone keeps the
    // car.
    const Row rows[] = {
        {"500 on foot: kept", 500.0f, false, true},
        {"500.1 on foot: sent away", 500.1f, false, false},
        {"600 while driving: no check", 600.0f, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        callCar();
        Navigatetowardsplayervehicle& guide = *Navigatetowardsplayervehicle::Obj;
        ASSERT_TRUE(guide.gameObject().activeInHierarchy());
        // Exact: the same height and depth, the distance along x from x 0.
        ASSERT_EQ(position().x, 0.0f);
        // Pinned, so neither gravity nor the springs can shift the car between the placing and the
        // guide's check; a tenth of a unit decides the second row.
        pin(Vec3(row.distance, position().y, position().z));
        ASSERT_EQ(math::distance(position(), car().transform().position()), row.distance);
        // Just the flag is set, without getting in, because the player would otherwise be moved to
        // the car and the distance would be lost. It is cleared again before the checks and the
        // clean-up, which expect a player on foot.
        player().Isplayerinvehicle = row.driving;
        seconds(0.3f);
        player().Isplayerinvehicle = false;
        EXPECT_EQ(guide.gameObject().activeInHierarchy(), row.kept);
        EXPECT_EQ(car().gameObject().activeSelf(), row.kept);
        EXPECT_EQ(shown(hud().Getvehiclebutton), !row.kept);
        car().rigidbody()->setKinematic(false);
        hud().Disablevehicle();
        // Closed by hand, as the rows that keep the car leave the guide open; the assert near the
        // top of the next row then shows that the call itself opened it.
        guide.gameObject().setActive(false);
    }
}

}  // namespace
}  // namespace kestrel::testing
