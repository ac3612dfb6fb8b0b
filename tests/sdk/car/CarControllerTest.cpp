/*
 * Drives the car through its controller with simulated input and checks how it moves:
 * acceleration, steering, braking, engine and control switches, parking, rough ground and
 * repeatability. A typical test lays the ground, creates a car, calls drive() to put it under
 * control, holds keys and lets simulated time pass. It then reads the controller, the rigidbody
 * and the four wheels. Keys stay down until letGo(), and several tests rely on that when they
 * switch something back on and expect the car to pull away.
 */
#include "sdk/car/CarController.h"

#include "content/world/Island.h"
#include "engine/physics/BoxCollider.h"
#include "tests/sdk/car/CarTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrel::sdk::car::cartest {
namespace {

using CarControllerTest = CarFixture;

TEST_F(CarControllerTest, ThrottlePullsAwayBrisklyAndTheSpeedLevelsOffAtTheTopSpeed) {
    struct Row {
        const char* what;
        CarSettings settings;
        float after3sLow, after3sHigh;  // m/s after three seconds of full throttle
    };
    CarSettings slow;
    slow.maxSpeed = 20.0f;
    slow.engineForce = 6000.0f;
    // 9000 of force on a mass of 1500 is 6 m/s², or 18 m/s after three seconds of constant pull,
    // which lies inside this row's 14 to 20.
    CarSettings heavy;
    heavy.mass = 1500.0f;
    heavy.engineForce = 9000.0f;
    const Row rows[] = {
        {"the standard car", CarSettings{}, 15.0f, 20.0f},
        {"a slower one", slow, 12.0f, 17.0f},
        {"a heavier one with more force", heavy, 14.0f, 20.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The framework has already run SetUp for this test, so TearDown has to come first. The
        // framework's own TearDown then closes the last case, which keeps the calls paired.
        TearDown();  // a fresh engine for each case
        SetUp();
        flatGround();
        CarController* c = car(Vec3(0.0f), 0.0f, row.settings);
        drive(c);
        hold(KeyCode::W);
        seconds(3.0f);
        EXPECT_GT(c->forwardSpeed(), row.after3sLow);
        EXPECT_LT(c->forwardSpeed(), row.after3sHigh);
        float top = 0.0f;
        // The highest of fifteen one-second samples has to come within 1 m/s of the set top speed
        // without passing it.
        for (int i = 0; i < 15; ++i) {
            seconds(1.0f);
            top = std::max(top, c->forwardSpeed());
        }
        EXPECT_GT(top, row.settings.maxSpeed - 1.0f);
        EXPECT_LE(top, row.settings.maxSpeed);
        // Straight ahead all the way, on all four wheels.
        EXPECT_LT(std::abs(c->transform().position().x), 1.0f);
        EXPECT_EQ(c->vehicle()->groundedWheels(), 4);
    }
}

TEST_F(CarControllerTest, SteeringTurnsTheWayItIsPushedAndLessAtSpeed) {
    struct Row {
        const char* what;
        KeyCode key;
        float sign;
        float speed;      // m/s before steering
        float lockAbove;  // the wheels' angle (degrees), at least
        float lockBelow;  // and at most
    };
    // The same full key press must give about 30 to 34 degrees of lock at 6 m/s but only 2 to 6 at
    // 22 m/s.
    const Row rows[] = {
        {"right, slowly", KeyCode::D, 1.0f, 6.0f, 30.0f, 34.0f},
        {"left, slowly", KeyCode::A, -1.0f, 6.0f, 30.0f, 34.0f},
        {"right at speed", KeyCode::RightArrow, 1.0f, 22.0f, 2.0f, 6.0f},
        {"left at speed", KeyCode::LeftArrow, -1.0f, 22.0f, 2.0f, 6.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();  // a fresh engine for each case
        SetUp();
        flatGround();
        CarController* c = car();
        drive(c);
        hold(KeyCode::W);
        while (c->forwardSpeed() < row.speed) frames(1);
        // Off the throttle, so the car does not gain speed while it steers and the lock still
        // belongs to the row's speed.
        letGo(KeyCode::W);
        const float before = yaw(c->transform());
        hold(row.key);
        seconds(1.0f);
        const float turned = math::deltaAngle(before, yaw(c->transform()));
        // The sign folds left and right into one check: a left turn of -20 degrees times -1 counts
        // as 20.
        EXPECT_GT(turned * row.sign, 15.0f);
        float angle = c->vehicle()->wheel(0).steering * row.sign;
        EXPECT_GE(angle, row.lockAbove);
        EXPECT_LE(angle, row.lockBelow);
        // A hard turn, but not a slide and not onto two wheels.
        EXPECT_EQ(c->vehicle()->groundedWheels(), 4);
        EXPECT_LT(tilt(c->transform()), 5.0f);
        letGo(row.key);
        seconds(1.0f);
        EXPECT_NEAR(c->vehicle()->wheel(0).steering, 0.0f, 1e-3f);
    }
}

TEST_F(CarControllerTest, TheBrakeStopsTheCarThenBacksItUp) {
    flatGround();
    CarController* c = car();
    drive(c);
    hold(KeyCode::W);
    seconds(10.0f);
    ASSERT_GT(c->forwardSpeed(), 24.0f);
    letGo(KeyCode::W);
    hold(KeyCode::S);
    const Vec3 from = c->transform().position();
    // This local hides the fixture's frames(), which is why the loop calls it through this. The
    // limit of 600 frames is ten seconds.
    int frames = 0;
    while (c->forwardSpeed() > 0.5f && frames < 600) {
        this->frames(1);
        ++frames;
    }
    // About 1 g: from 90 km/h to a stop in under three seconds and some thirty metres.
    EXPECT_LT(frames / 60.0f, 3.0f);
    // At 25 m/s and 1 g the stopping distance is 25² / (2 × 9.81), about 32 m, so 35 leaves a
    // small margin.
    EXPECT_LT(math::distance(from, c->transform().position()), 35.0f);
    EXPECT_LT(c->skid(), 0.5f);  // the wheels did not lock
    // S is still held. Once the car has stopped, the same key drives it backwards.
    seconds(3.0f);
    EXPECT_LT(c->forwardSpeed(), -4.0f);
    EXPECT_GE(c->forwardSpeed(), -c->maxReverseSpeed);
    letGo(KeyCode::S);
    seconds(8.0f);
    EXPECT_NEAR(c->forwardSpeed(), 0.0f, 0.05f);  // engine braking, then held still
}

TEST_F(CarControllerTest, WithoutControlTheInputDoesNothingAndTheBrakesHold) {
    flatGround();
    CarController* c = car();
    // Only the engine is started here, not drive(), so canControl is the one thing holding the car
    // back. Keys and gamepad are both pressed to show that neither gets through.
    c->StartEngine();
    hold(KeyCode::W);
    hold(KeyCode::D);
    engine().input().setGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    seconds(2.0f);
    EXPECT_LT(math::length(c->rigidbody()->velocity()), 0.05f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c->vehicle()->driveForce(i), 0.0f);
        EXPECT_GT(c->vehicle()->brakeForce(i), 0.0f);
    }
    EXPECT_EQ(c->vehicle()->wheel(0).steering, 0.0f);
    // The keys were never released, so handing over control is enough to set the car moving.
    c->canControl = true;
    seconds(1.0f);
    EXPECT_GT(c->forwardSpeed(), 3.0f);
    // Taken away on the move: the car rolls out and stops.
    c->canControl = false;
    seconds(8.0f);
    EXPECT_NEAR(c->forwardSpeed(), 0.0f, 0.05f);
}

TEST_F(CarControllerTest, KillEngineStopsTheDriveForceAndStartEngineGivesItBack) {
    flatGround();
    CarController* c = car();
    drive(c);
    hold(KeyCode::W);
    seconds(3.0f);
    const float speed = c->forwardSpeed();
    EXPECT_GT(c->vehicle()->driveForce(2), 0.0f);
    c->KillEngine();
    EXPECT_FALSE(c->engineRunning());
    frames(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->vehicle()->driveForce(i), 0.0f);
    seconds(2.0f);
    EXPECT_LT(c->forwardSpeed(), speed - 1.0f);  // coasting down, throttle or not
    // Brakes and steering need no engine.
    hold(KeyCode::S);
    // W is still down along with S. With the engine off it adds no drive, so the brake wins.
    seconds(3.0f);
    EXPECT_NEAR(c->forwardSpeed(), 0.0f, 0.5f);
    letGo(KeyCode::S);
    c->StartEngine();
    seconds(1.0f);
    EXPECT_GT(c->forwardSpeed(), 3.0f);
}

TEST_F(CarControllerTest, ObjIsTheLatestCarAndIsClearedOnlyWithIt) {
    flatGround();
    EXPECT_EQ(CarController::Obj, nullptr);
    CarController* first = car(Vec3(-5.0f, 0.0f, 0.0f));
    EXPECT_EQ(CarController::Obj, first);
    CarController* second = car(Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(CarController::Obj, second);
    // The older car goes first. Its removal must not clear a pointer that already belongs to the
    // newer one.
    GameObject::destroy(&first->gameObject());
    frames(1);
    EXPECT_EQ(CarController::Obj, second);
    // Hidden is not gone.
    second->gameObject().setActive(false);
    EXPECT_EQ(CarController::Obj, second);
    // This car is inactive when it is destroyed, and Obj must still be cleared.
    GameObject::destroy(&second->gameObject());
    frames(1);
    EXPECT_EQ(CarController::Obj, nullptr);
}

TEST_F(CarControllerTest, ADisabledControllerLetsGoOfTheWheelsAndTheCarStops) {
    flatGround();
    CarController* c = car();
    drive(c);
    hold(KeyCode::W);
    seconds(2.0f);
    c->setEnabled(false);
    // Checked with no frame in between: disabling has to take the force off the wheels at once,
    // whereas KillEngine is given two frames above.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->vehicle()->driveForce(i), 0.0f);
    seconds(4.0f);
    EXPECT_NEAR(c->forwardSpeed(), 0.0f, 0.05f);
    c->setEnabled(true);
    seconds(1.0f);
    EXPECT_GT(c->forwardSpeed(), 3.0f);
}

TEST_F(CarControllerTest, TheRigidbodysVelocitiesCanBeZeroedToParkIt) {
    flatGround();
    CarController* c = car();
    drive(c);
    hold(KeyCode::W);
    hold(KeyCode::D);
    seconds(3.0f);
    // What the game does to park the car.
    c->rigidbody()->setVelocity(Vec3(0.0f));
    c->rigidbody()->setAngularVelocity(Vec3(0.0f));
    c->KillEngine();
    c->canControl = false;
    // W and D are still held, so the car has to stay put against live input, not just without any.
    const Vec3 parked = c->transform().position();
    seconds(2.0f);
    EXPECT_LT(math::distance(parked, c->transform().position()), 0.1f);
    EXPECT_LT(math::length(c->rigidbody()->velocity()), 0.02f);
}

// Kerbs and raised slabs across the road at angles, at full throttle: the body lurches but
// lands on its wheels every time and carries on.
TEST_F(CarControllerTest, StaysUprightOverKerbsAndSlabs) {
    struct Row {
        float height, depth, angle;
    };
    const Row rows[] = {
        {0.15f, 0.3f, 0.0f}, {0.2f, 0.3f, 35.0f}, {0.25f, 1.0f, 60.0f},
        {0.2f, 3.0f, 20.0f}, {0.3f, 3.0f, 60.0f}, {0.35f, 1.0f, 45.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("kerbs " + std::to_string(row.height) + " m high, " + std::to_string(row.depth) +
                     " m deep at " + std::to_string(row.angle) + " degrees");
        TearDown();  // a fresh engine for each case
        SetUp();
        flatGround();
        // Ten kerbs stand from z = 25 to z = 250, one every 25 m, so the finish at 280 lies beyond
        // the last. Each centre is raised by half the height to rest the box on the ground, and
        // the angle changes sign from one kerb to the next, so the car is thrown to both sides.
        for (int i = 0; i < 10; ++i) {
            GameObject* k = GameObject::create("Kerb" + std::to_string(i));
            k->transform().setPositionAndRotation(Vec3(0.0f, row.height * 0.5f, 25.0f + 25.0f * float(i)),
                                                  math::euler(0.0f, i % 2 ? row.angle : -row.angle, 0.0f));
            k->addComponent<BoxCollider>(Vec3(14.0f, row.height, row.depth));
        }
        CarController* c = car();
        drive(c);
        hold(KeyCode::W);
        float worst = 0.0f;
        int airborne = 0;
        // If the car gets stuck or rolls over, the time limit ends the loop and the distance check
        // below fails.
        while (c->transform().position().z < 280.0f && Time::time() < 30.0f) {
            frames(1);
            worst = std::max(worst, tilt(c->transform()));
            airborne += c->vehicle()->groundedWheels() == 0 ? 1 : 0;
        }
        EXPECT_LT(worst, 25.0f);
        EXPECT_LT(airborne, 20);  // a third of a second off the ground at most, all told
        EXPECT_GT(c->transform().position().z, 280.0f);
        seconds(1.0f);
        EXPECT_LT(tilt(c->transform()), 3.0f);
        EXPECT_EQ(c->vehicle()->groundedWheels(), 4);
        EXPECT_GT(c->forwardSpeed(), 20.0f);
    }
}

// The real island: from the landing clearing along lines clear of buildings and props, over its
// hills at full throttle.
TEST_F(CarControllerTest, DrivesOverTheIslandsTerrainOnItsWheelsWithoutSinking) {
    content::island::build();
    const Vec3 start = content::island::openGround();
    // Headings from the clearing with nothing built within 5 m of the line for 250 m.
    for (float heading : {20.0f, 130.0f, 250.0f, 305.0f}) {
        SCOPED_TRACE("heading " + std::to_string(heading));
        CarController* c = car(start, heading);
        // The car is set on the terrain and given a second to settle, so the drive starts with all
        // four wheels down.
        c->placeUpright(start, heading);
        seconds(1.0f);
        ASSERT_EQ(c->vehicle()->groundedWheels(), 4);
        drive(c);
        hold(KeyCode::W);
        float worst = 0.0f, lowest = 1.0f;
        int onTerrain = 0, steps = 0;
        for (int i = 0; i < 60 * 10; ++i) {
            frames(1);
            const Vec3 p = c->transform().position();
            worst = std::max(worst, tilt(c->transform()));
            lowest = std::min(lowest, p.y - content::island::terrainHeight(p.x, p.z));
            for (int w = 0; w < 4; ++w) {
                // A wheel in the air has no ground collider. It still counts as a step, so time
                // off the ground lowers the share just as driving on something else does. Ten
                // seconds give 600 × 4 = 2400 steps, of which fewer than 72 may miss the terrain.
                const Collider* under = c->vehicle()->wheel(w).ground.get();
                onTerrain += under && under->gameObject().name() == "Terrain" ? 1 : 0;
                ++steps;
            }
        }
        EXPECT_LT(worst, 30.0f);
        EXPECT_GT(lowest, -0.2f);  // the origin is at the ground at rest; the springs sag a little
        EXPECT_GT(float(onTerrain) / float(steps), 0.97f);
        EXPECT_GT(c->forwardSpeed(), 15.0f);
        letGo(KeyCode::W);
        // The island is kept for all the headings, so the old car has to be gone before the next
        // one is placed at the same start. The frame lets the destruction take effect.
        GameObject::destroy(&c->gameObject());
        frames(1);
    }
}

TEST_F(CarControllerTest, PlaceUprightPutsAWreckBackOnItsWheelsAtRest) {
    flatGround();
    CarController* c = car();
    // On its roof and spinning.
    c->transform().setPositionAndRotation(Vec3(3.0f, 2.0f, 3.0f), math::euler(0.0f, 40.0f, 180.0f));
    c->rigidbody()->setAngularVelocity(Vec3(2.0f, 0.0f, 1.0f));
    seconds(3.0f);
    // Makes sure the car really ended up on its roof. Otherwise the checks after placeUpright
    // would prove nothing.
    ASSERT_LT(c->transform().up().y, 0.0f);
    c->placeUpright(Vec3(20.0f, 0.0f, -5.0f), 90.0f);
    // Heading and velocity are read before any frame runs, so the call itself has to set them. The
    // wheels get a second to settle before they are checked.
    EXPECT_NEAR(yaw(c->transform()), 90.0f, 1e-3f);
    EXPECT_EQ(c->rigidbody()->velocity(), Vec3(0.0f));
    seconds(1.0f);
    EXPECT_EQ(c->vehicle()->groundedWheels(), 4);
    EXPECT_LT(tilt(c->transform()), 1.0f);
    EXPECT_LT(math::horizontalDistance(c->transform().position(), Vec3(20.0f, 0.0f, -5.0f)), 0.05f);
    EXPECT_NEAR(c->transform().position().y, 0.0f, 0.05f);
    // Over itself: the ray looks past the car's own colliders for the ground.
    c->placeUpright(c->transform().position(), 0.0f);
    seconds(1.0f);
    EXPECT_NEAR(c->transform().position().y, 0.0f, 0.05f);
    EXPECT_EQ(c->vehicle()->groundedWheels(), 4);
}

TEST_F(CarControllerTest, TheSameDriveGivesTheSameRide) {
    Vec3 end[2];
    Quat turned[2];
    for (int run = 0; run < 2; ++run) {
        TearDown();  // a fresh engine for each run
        SetUp();
        flatGround();
        GameObject* k = GameObject::create("Kerb");
        k->transform().setPositionAndRotation(Vec3(0.0f, 0.1f, 30.0f), math::euler(0.0f, 30.0f, 0.0f));
        k->addComponent<BoxCollider>(Vec3(14.0f, 0.2f, 1.0f));
        CarController* c = car();
        drive(c);
        hold(KeyCode::W);
        seconds(3.0f);
        hold(KeyCode::D);
        // The route takes in a slanted kerb and a handbrake turn, so impacts and sliding have to
        // repeat too, not just plain driving.
        hold(KeyCode::Space);
        seconds(1.5f);
        letGo(KeyCode::Space);
        seconds(1.5f);
        end[run] = c->transform().position();
        turned[run] = c->transform().rotation();
    }
    // Compared exactly, with no tolerance: the smallest difference between the two runs fails the
    // test.
    EXPECT_EQ(end[0], end[1]);
    EXPECT_EQ(turned[0], turned[1]);
}

}  // namespace
}  // namespace kestrel::sdk::car::cartest
