#pragma once
// Shared tools of the car tests: a headless engine with flat ground, a car built by buildCar and
// copied as a prefab (as content will), and the driver's keys.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/TerrainCollider.h"
#include "sdk/car/Car.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kestrel::sdk::car::cartest {

using namespace engine;

class CarFixture : public kestrel::testing::EngineTest {
  protected:
    /// Flat ground at y = 0, 2 km across: a height field, as the island's ground is. (A box that
    /// size would do, but Bullet's rays against a box lose centimetres a few hundred metres
    /// from its middle.)
    GameObject* flatGround() {
        constexpr int kPoints = 257;
        constexpr float kCell = 8.0f;
        GameObject* g = GameObject::create("Ground");
        g->transform().setPosition(Vec3(-0.5f * kCell * (kPoints - 1), 0.0f, -0.5f * kCell * (kPoints - 1)));
        g->addComponent<TerrainCollider>(kPoints, kPoints, kCell,
                                         std::vector<float>(kPoints * kPoints, 0.0f));
        return g;
    }
    /// A car copied from a prefab built with `settings`, at rest on the ground under `at`, heading `yaw`.
    CarController* car(const Vec3& at = Vec3(0.0f), float yaw = 0.0f,
                       const CarSettings& settings = CarSettings{}) {
        Resources::registerPrefab("Vehicles/TestCar",
                                  [settings](GameObject& root) { buildCar(root, settings); });
        GameObject* g = Resources::instantiate("Vehicles/TestCar", at, math::euler(0.0f, yaw, 0.0f));
        auto* c = g->getComponent<CarController>();
        seconds(1.0f);  // settled on its springs
        return c;
    }
    /// Engine on, the driver's hands on the wheel.
    static void drive(CarController* c) {
        c->StartEngine();
        c->canControl = true;
    }
    void hold(KeyCode key) { engine().input().pressKey(key); }
    void letGo(KeyCode key) { engine().input().releaseKey(key); }

    /// Heading of a transform in degrees, positive towards +X.
    static float yaw(const Transform& t) {
        Vec3 f = t.forward();
        return std::atan2(f.x, f.z) * math::kRad2Deg;
    }
    static float tilt(const Transform& t) { return math::angle(t.up(), math::kUp); }
};

}  // namespace kestrel::sdk::car::cartest
