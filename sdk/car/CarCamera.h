#pragma once
// Car stand-in (see Car.h): the package's chase camera. It sits on the Camera's object (built as
// a child of the car, so hiding the car hides it) and, after every frame's updates, places the
// camera behind and above the car, easing after its heading and position, and looking over the
// car's roof a little ahead of it. Never inside the world: a sphere swept from a pivot over the
// car out to the camera stops it short of whatever stands between them (the car's own colliders
// never count).
//
// The camera is on exactly while the car is driven: its controller active, enabled and under
// control (`canControl`); turning on, it starts right behind the car.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace kestrel::sdk::car {

class CarController;

class CarCamera final : public engine::Component {
  public:
    /// The car followed.
    engine::Ref<CarController> car;
    /// Behind the car's pivot and above it, metres.
    float distance = 6.5f;
    float height = 2.3f;
    /// The pivot: this far above the car's origin; the camera looks at a point `lookAhead` metres
    /// ahead of it.
    float pivotHeight = 1.3f;
    float lookAhead = 3.0f;
    /// How quickly the camera catches up with its place behind the car and with its heading, 1/s.
    float followRate = 6.0f;
    float turnRate = 4.0f;
    /// Field of view at rest and at top speed, degrees.
    float restFieldOfView = 60.0f;
    float speedFieldOfView = 70.0f;
    /// The camera keeps this far from anything in the way, metres (the swept sphere's radius).
    float clearance = 0.3f;
    /// What stops the camera: every layer but 2, 4 (water), 8 (the player), 10 (the car) and 12
    /// (see-through surfaces); triggers never do.
    int obstacleMask =
        engine::Physics::kDefaultRaycastLayers & ~((1 << 4) | (1 << 8) | (1 << 10) | (1 << 12));

    void Awake() override;
    void LateUpdate() override;

    /// True while the camera shows the drive.
    bool driving() const;

  private:
    /// Where the camera wants to be with the heading it has now.
    engine::Vec3 behind(const engine::Vec3& pivot) const;
    void snap();

    engine::Ref<engine::Camera> camera_;
    float heading_ = 0.0f;         // yaw the camera looks along, degrees
    engine::Vec3 position_{0.0f};  // where it eases to, before obstacles pull it in
    float shown_ = 0.0f;           // pivot to camera as shown, metres
    bool on_ = false;
};

}  // namespace kestrel::sdk::car
