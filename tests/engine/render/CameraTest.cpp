#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace kestrel::engine {
namespace {

using CameraTest = testing::EngineTest;

TEST_F(CameraTest, AScreenPointsRayRunsThroughTheMatchingPointOfTheView) {
    // A camera turned to look along +X: its right is -Z.
    GameObject* eye = GameObject::create("Eye");
    eye->transform().setPositionAndRotation(Vec3(1, 2, 3), math::euler(0.0f, 90.0f, 0.0f));
    Camera* camera = eye->addComponent<Camera>();
    camera->fieldOfView = 60.0f;
    const Vec2 screen(1280, 720);
    const float ty = std::tan(math::kDeg2Rad * 30.0f), tx = ty * 1280.0f / 720.0f;
    struct Row {
        const char* what;
        Vec2 point;
        Vec3 local;  // expected direction in the camera's own space, before normalising
    };
    const Row rows[] = {
        {"middle", {640, 360}, {0, 0, 1}},
        {"top right corner", {1280, 720}, {tx, ty, 1}},
        {"bottom left corner", {0, 0}, {-tx, -ty, 1}},
        {"half way to the left edge", {320, 360}, {-0.5f * tx, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Ray ray = camera->screenPointToRay(row.point, screen);
        EXPECT_TRUE(math::approxEqual(ray.origin, Vec3(1, 2, 3), 1e-5f));
        Vec3 expected = math::normalized(eye->transform().rotation() * row.local);
        EXPECT_TRUE(math::approxEqual(ray.direction, expected, 1e-5f));
        EXPECT_NEAR(math::length(ray.direction), 1.0f, 1e-5f);
    }
    // The top right corner, in world terms: ahead (+X), up, and to the camera's right (-Z).
    Ray corner = camera->screenPointToRay({1280, 720}, screen);
    EXPECT_GT(corner.direction.x, 0.0f);
    EXPECT_GT(corner.direction.y, 0.0f);
    EXPECT_LT(corner.direction.z, 0.0f);

    // Orthographic: parallel rays from the view plane.
    camera->orthographic = true;
    camera->orthographicSize = 10.0f;
    Ray side = camera->screenPointToRay({1280, 360}, screen);
    EXPECT_TRUE(math::approxEqual(side.direction, Vec3(1, 0, 0), 1e-5f));
    EXPECT_TRUE(math::approxEqual(side.origin, Vec3(1, 2, 3 - 10.0f * 1280.0f / 720.0f), 1e-4f));
}

}  // namespace
}  // namespace kestrel::engine
