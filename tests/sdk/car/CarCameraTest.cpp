#include "sdk/car/CarCamera.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "tests/sdk/car/CarTestSupport.h"

#include <string>

namespace kestrel::sdk::car::cartest {
namespace {

class CarCameraTest : public CarFixture {
  protected:
    CarCamera* cameraOf(CarController* c) { return c->gameObject().getComponentInChildren<CarCamera>(true); }
    Camera* lens(CarController* c) { return cameraOf(c)->gameObject().getComponent<Camera>(); }
};

TEST_F(CarCameraTest, TheCameraIsOnExactlyWhileTheCarIsDriven) {
    flatGround();
    CarController* c = car();
    Camera* camera = lens(c);
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(Camera::main(), nullptr);
    drive(c);
    frames(1);
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(Camera::main(), camera);
    c->canControl = false;
    frames(1);
    EXPECT_FALSE(camera->enabled());
    c->canControl = true;
    c->setEnabled(false);
    frames(1);
    EXPECT_FALSE(camera->enabled());
    c->setEnabled(true);
    frames(1);
    EXPECT_TRUE(camera->enabled());
    // Hidden with the car.
    c->gameObject().setActive(false);
    EXPECT_FALSE(camera->isActiveAndEnabled());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CarCameraTest, ItFollowsBehindAndAboveAndCatchesUpWithATurn) {
    flatGround();
    CarController* c = car();
    drive(c);
    frames(1);
    const Transform& view = cameraOf(c)->transform();
    // Switched on right behind the car, looking the car's way and a little down.
    auto behind = [&] {
        return math::dot(c->transform().position() - view.position(), c->transform().forward());
    };
    EXPECT_NEAR(behind(), 6.5f, 0.1f);
    EXPECT_NEAR(view.position().y - c->transform().position().y, 2.3f, 0.1f);
    EXPECT_GT(math::dot(view.forward(), c->transform().forward()), 0.95f);
    EXPECT_LT(view.forward().y, -0.1f);
    hold(KeyCode::W);
    seconds(4.0f);
    // At speed it trails a little further, but stays on the car's line.
    EXPECT_GT(behind(), 6.0f);
    EXPECT_LT(behind(), 11.0f);
    EXPECT_LT(std::abs(math::dot(view.position() - c->transform().position(), c->transform().right())), 0.5f);
    // Mid-turn it lags the car's heading; a second after, it is behind it again.
    hold(KeyCode::D);
    seconds(2.0f);
    const float lagging = math::angle(view.forward() * Vec3(1, 0, 1), c->transform().forward());
    EXPECT_GT(lagging, 3.0f);
    letGo(KeyCode::D);
    seconds(1.5f);
    EXPECT_LT(math::angle(view.forward() * Vec3(1, 0, 1), c->transform().forward()), 3.0f);
}

// Whatever stands between the car and where its camera would be, the camera stays in front of
// it, with nothing between it and the car.
TEST_F(CarCameraTest, TheCameraNeverGoesIntoWhatStandsBehindTheCar) {
    struct Row {
        const char* what;
        Vec3 centre, size;
        float yaw;
    };
    const Row rows[] = {
        {"a wall 3 m behind", Vec3(0.0f, 2.0f, -3.0f), Vec3(20.0f, 4.0f, 0.5f), 0.0f},
        {"a slanted wall", Vec3(0.0f, 2.0f, -4.0f), Vec3(20.0f, 4.0f, 0.5f), 35.0f},
        {"a pillar on the line", Vec3(0.0f, 2.0f, -4.5f), Vec3(0.6f, 4.0f, 0.6f), 0.0f},
        {"a low roof over the line", Vec3(0.0f, 2.4f, -5.0f), Vec3(8.0f, 0.3f, 6.0f), 0.0f},
        {"a bank rising behind", Vec3(0.0f, 0.0f, -9.0f), Vec3(20.0f, 8.0f, 8.0f), 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();  // a fresh engine for each case
        SetUp();
        flatGround();
        GameObject* wall = GameObject::create("Obstacle");
        wall->transform().setPositionAndRotation(row.centre, math::euler(0.0f, row.yaw, 0.0f));
        auto* shape = wall->addComponent<BoxCollider>(row.size);
        CarController* c = car();
        CarCamera* cam = cameraOf(c);
        drive(c);
        for (int f = 0; f < 90; ++f) {
            frames(1);
            const Vec3 at = cam->transform().position();
            const Vec3 pivot = c->transform().position() + math::kUp * cam->pivotHeight;
            ASSERT_FALSE(Physics::linecast(pivot, at, cam->obstacleMask)) << "frame " << f;
            ASSERT_TRUE(Physics::overlapSphere(at, cam->clearance * 0.9f, cam->obstacleMask).empty())
                << "frame " << f;
        }
        // Pulled in, not gone elsewhere: still behind the car, closer than it would be.
        const float back =
            math::dot(c->transform().position() - cam->transform().position(), c->transform().forward());
        EXPECT_GT(back, 0.5f);
        EXPECT_LT(math::distance(c->transform().position() + math::kUp * cam->pivotHeight,
                                 cam->transform().position()),
                  6.8f);
        (void)shape;
    }
}

// Content adds colliders of its own to the car (a shell on a layer the camera minds, a boarding
// trigger): they are the car, never something in the way.
TEST_F(CarCameraTest, TheCarsOwnCollidersNeverPullTheCameraIn) {
    flatGround();
    CarController* c = car();
    // A shell round the body, and a rack over the back that the camera's line passes through.
    GameObject* shell = GameObject::create("Hitshell", &c->transform());
    shell->transform().setLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    shell->addComponent<BoxCollider>(Vec3(2.0f, 1.2f, 4.4f));
    GameObject* rack = GameObject::create("Rack", &c->transform());
    rack->transform().setLocalPosition(Vec3(0.0f, 1.6f, -2.2f));
    rack->addComponent<BoxCollider>(Vec3(1.6f, 0.3f, 1.6f));
    CarCamera* cam = cameraOf(c);
    ASSERT_NE(cam->obstacleMask & (1 << shell->layer()), 0);
    drive(c);
    frames(10);
    const Vec3 pivot = c->transform().position() + math::kUp * cam->pivotHeight;
    EXPECT_NEAR(math::distance(pivot, cam->transform().position()), std::hypot(6.5f, 2.3f - 1.3f), 0.1f);
}

TEST_F(CarCameraTest, ItLetsOutAgainOnceTheWayIsClear) {
    flatGround();
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition(Vec3(0.0f, 2.0f, -3.0f));
    wall->addComponent<BoxCollider>(Vec3(20.0f, 4.0f, 0.5f));
    CarController* c = car();
    CarCamera* cam = cameraOf(c);
    drive(c);
    frames(10);
    auto pulled = [&] { return math::distance(c->transform().position(), cam->transform().position()); };
    const float close = pulled();
    EXPECT_LT(close, 3.5f);
    wall->setActive(false);
    frames(1);
    EXPECT_LT(pulled(), close + 0.5f);  // no jump back
    seconds(3.0f);
    EXPECT_GT(pulled(), 6.5f);
}

}  // namespace
}  // namespace kestrel::sdk::car::cartest
