// The car on the island itself: its stations, the trail the guide leaves on the way to it, and
// the bots that turn on it and shoot it while the player drives.
#include "content/player/CarPrefabs.h"
#include "content/world/Island.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/player/Checkvehiclehealth.h"
#include "game/player/Navigatetowardsplayervehicle.h"
#include "game/player/Playercontrol.h"
#include "game/world/Poolmanager.h"
#include "sdk/car/CarController.h"
#include "tests/support/BotFixture.h"
#include "tests/support/PlayerFixture.h"

#include <algorithm>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;
using sdk::car::CarController;

bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// The battle with the player landed in the island's open middle, the scene's own stations.
class VehicleGuideTest : public BotTest {
protected:
    UIcontrol& hud() { return *UIcontrol::Obj; }
    CarController& car() { return *CarController::Obj; }
    Checkvehiclehealth& health() { return *Checkvehiclehealth::Obj; }
    Navigatetowardsplayervehicle& guide() { return *Navigatetowardsplayervehicle::Obj; }
    Playercontrol& player() { return *Playercontrol::Obj; }
    Vec3 feet() { return player().transform().position(); }
    void teleport(Vec3 to) {
        auto* body = player().gameObject().getComponent<CharacterController>();
        body->setEnabled(false);
        player().transform().setPosition(to + Vec3(0.0f, 0.05f, 0.0f));
        body->setEnabled(true);
        frames(1);
    }
};

TEST_F(VehicleGuideTest, TheIslandHasADozenStationsOnDryOpenGroundOnTheMesh) {
    const std::vector<Vec3>& places = content::vehicleStations();
    EXPECT_GE(places.size(), 12u);
    EXPECT_EQ(Allitemscontainer::Obj->Allvehiclestationpositions.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Vec3& p = places[i];
        SCOPED_TRACE(i);
        EXPECT_GT(content::island::terrainHeight(p.x, p.z), 1.0f);  // dry land
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::samplePosition(p, hit, 1.5f));
        for (std::size_t j = 0; j < i; ++j) EXPECT_GT(math::horizontalDistance(p, places[j]), 40.0f);
    }
}

TEST_F(VehicleGuideTest, TheTrailRunsAlongTheGroundFromThePlayerToTheCar) {
    const Vec3 from = feet();
    hud().Getvechiclenow();
    ASSERT_TRUE(guide().gameObject().activeInHierarchy());
    EXPECT_LT(math::distance(guide().transform().position(), from), 0.01f);
    frames(1);
    EXPECT_FALSE(guide().Thisagent->enabled());  // sets off a tenth of a second later
    seconds(0.2f);
    ASSERT_TRUE(guide().Thisagent->enabled());
    const Vec3 carAt = car().transform().position();
    EXPECT_GT(math::distance(from, carAt), 5.0f);
    // The picture repeats once a unit of the distance.
    const Vec2 scale = guide().Thistrail->material->textureScale;
    EXPECT_NEAR(scale.x, math::distance(from, carAt), 0.05f);
    EXPECT_EQ(scale.y, 1.0f);

    seconds(6.0f);
    EXPECT_LT(math::horizontalDistance(guide().transform().position(), carAt), 3.0f);
    const auto& points = guide().Thistrail->points();
    ASSERT_GT(points.size(), 10u);
    EXPECT_LT(math::horizontalDistance(points.front().position, from), 1.5f);
    EXPECT_LT(math::horizontalDistance(points.back().position, carAt), 3.0f);
    // On the ground all the way, a hand's breadth over it.
    for (const auto& p : points) {
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::samplePosition(p.position, hit, 2.0f));
        EXPECT_NEAR(p.position.y - hit.position.y, 0.25f, 0.3f);
    }
    EXPECT_EQ(guide().Thistrail->alignment, TrailAlignment::Flat);
}

TEST_F(VehicleGuideTest, CallingAgainStartsTheGuideOverFromWhereThePlayerIsNow) {
    hud().Getvechiclenow();
    seconds(1.5f);
    ASSERT_GT(guide().Thistrail->points().size(), 5u);
    const Vec3 moved = ground(feet() + Vec3(-12.0f, 0.0f, 9.0f));
    teleport(moved);
    const Vec3 now = feet();
    hud().Getvechiclenow();
    EXPECT_LT(math::distance(guide().transform().position(), now), 0.01f);
    EXPECT_TRUE(guide().Thistrail->points().empty());
    EXPECT_FALSE(guide().Thisagent->enabled());
    seconds(1.5f);
    const auto& points = guide().Thistrail->points();
    ASSERT_GT(points.size(), 5u);
    EXPECT_LT(math::horizontalDistance(points.front().position, now), 1.5f);
    EXPECT_NEAR(guide().dist, math::distance(now, car().transform().position()), 0.01f);
}

TEST_F(VehicleGuideTest, BotsTurnOnTheDrivenCarAndTheirShotsWearItDown) {
    struct Row {
        const char* what;
        bool driving;
        int carHealthAfter;
        float playerHealthAfter;
    };
    const Row rows[] = {
        {"driving: the car takes five times the player's damage a shot", true, 90, 100.0f},
        {"on foot, a shot at the parked car's shell: nobody is hurt", false, 100, 100.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();  // a fresh battle for each case
        SetUp();
        hud().Getvechiclenow();
        seconds(1.0f);
        const Vec3 carAt = car().transform().position();
        if (row.driving) hud().Getinvehicle();
        frames(1);
        const bool carListed = std::any_of(
            Allitemscontainer::Obj->Allenemies.begin(), Allitemscontainer::Obj->Allenemies.end(),
            [&](const Ref<GameObject>& e) { return e.get() == &health()._AIplayertargetscript->gameObject(); });
        EXPECT_EQ(carListed, row.driving);

        // A bot off to one side in the open, looking at the car.
        AIplayermovementcontroller& bot = spawnBot(carAt + math::rightOf(car().transform().forward()) * 20.0f);
        // Its eye a step clear of its own head (the sight test is the tracker's, not the pose's),
        // looking just past the car.
        AIplayertargetscript& eyes = *bot._AIplayertargetscript;
        Transform& eye = GameObject::create("Testeye")->transform();
        const Vec3 head = bot.transform().position() + Vec3(0.0f, 0.8f, 0.0f);
        eye.setPosition(head + math::normalized(carAt - head) * 1.5f);
        eye.setRotation(math::lookRotation(math::normalized(carAt + Vec3(0.0f, 3.0f, 0.0f) - eye.position())));
        eyes.eyeTransform = &eye;
        eyes.CheckForLOSAwareness();
        Transform* aim = bot.AimTargetobj.get();
        if (row.driving) {
            // Whichever it picked, the car's or the player's aim point, it is in the car.
            ASSERT_NE(aim, nullptr);
            EXPECT_LT(math::distance(aim->position(), carAt), 2.5f);
        } else {
            aim = health()._AIplayertargetscript->Targetobj.get();
        }
        // At what it picked, and at the other one of the two as well.
        std::vector<Transform*> aims{aim};
        if (row.driving) {
            for (AIplayertargetscript* t : {health()._AIplayertargetscript.get(), playerTracker()}) {
                if (t->Targetobj.get() != aim) aims.push_back(t->Targetobj.get());
            }
        }
        Transform& muzzle = *bot.Bulletspawnposition;
        player().Health = 100.0f;
        for (Transform* at : aims) {
            muzzle.setRotation(math::lookRotation(math::normalized(at->position() - muzzle.position())));
            bot._AIplayerfirescript->Shootbulletsnow();
        }
        EXPECT_EQ(health().Healthvalue, row.carHealthAfter);
        EXPECT_EQ(player().Health, row.playerHealthAfter);
        if (row.driving) {
            EXPECT_FLOAT_EQ(hud().Healthvalue->fillAmount(), 0.9f);
            // A spark where the shot met the car.
            GameObject* spark = bot._AIplayerfirescript->hiteffect.get();
            ASSERT_NE(spark, nullptr);
            EXPECT_LT(math::distance(spark->transform().position(), carAt + Vec3(0.0f, 0.8f, 0.0f)), 2.5f);
        }
    }
}

}  // namespace

// Without the chosen car in the battle (no such vehicle), there is nothing to call.
class NoCarTest : public GameTest {};

TEST_F(NoCarTest, TheCallButtonNeverShows) {
    Vehicleupgradepage::Vehicleindexindexvalue = 9;
    enter("Mainscene");
    startOnFoot(engine(), onFootStart());
    EXPECT_EQ(CarController::Obj, nullptr);
    EXPECT_TRUE(shown(UIcontrol::Obj->Playercontroset));
    EXPECT_FALSE(shown(UIcontrol::Obj->Getvehiclebutton));
    UIcontrol::Obj->Getvechiclenow();
    frames(1);
    EXPECT_FALSE(Navigatetowardsplayervehicle::Obj->gameObject().activeInHierarchy());
}

}  // namespace kestrel::testing
