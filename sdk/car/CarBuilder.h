#pragma once
// Car stand-in (see Car.h): builds a whole car onto an object (a prefab's root), so content can
// register its cars by resource path with a few parameters each. The root's origin is on the
// ground under the car's middle at rest; the car faces +Z, 4.2 m long and 1.8 m wide.
//
// On the root (on `layer`): Rigidbody (centre of mass low, 0.45 m up), RaycastVehicle (four
// wheels: 0 front left, 1 front right, 2 rear left, 3 rear right; anti-roll bars on both
// axles), two box colliders for body and cabin, CarController (rear-wheel drive, front
// steering, rear handbrake) and CarAudio. Children: "Model" (the body's mesh), "Wheel0".."Wheel3"
// (meshes the controller turns and steers), "Seat" (the driver's place), "CarCamera" (Camera
// tagged "MainCamera" with CarCamera, off until the car is driven), "Enginesound", "Skidsound".
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"

#include <array>
#include <cstdint>

namespace kestrel::sdk::car {

class CarAudio;
class CarCamera;
class CarController;

struct CarSettings {
    /// The body's paint.
    engine::Vec4 colour{0.78f, 0.12f, 0.1f, 1.0f};
    /// Top speed, m/s, and the force that gets it there, newtons.
    float maxSpeed = 25.0f;
    float engineForce = 7500.0f;
    /// Kilograms; brakes and anti-roll bars scale with it, so every car stops and corners alike.
    float mass = 1200.0f;
    /// Physics layer of the root and its colliders.
    int layer = 10;
    /// What the car's camera draws.
    std::uint32_t cameraCullingMask = 0xFFFFFFFFu;
};

/// What buildCar made, for content to wire its own parts to.
struct CarParts {
    CarController* controller = nullptr;
    CarCamera* camera = nullptr;
    CarAudio* audio = nullptr;
    engine::BoxCollider* body = nullptr;   // the lower body, on the root
    engine::BoxCollider* cabin = nullptr;  // on the root too
    engine::GameObject* model = nullptr;
    engine::GameObject* seat = nullptr;
    std::array<engine::GameObject*, 4> wheels{};
};

/// Builds the car onto `root` (which should have no components yet).
CarParts buildCar(engine::GameObject& root, const CarSettings& settings);

/// Only the car's look, standing at rest on `root`'s origin: "Model" and "Wheel0".."Wheel3",
/// meshes alone, for a showroom. Returns the body's object.
engine::GameObject* buildCarLook(engine::GameObject& root, const engine::Vec4& colour);

}  // namespace kestrel::sdk::car
