#include "sdk/car/CarCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "sdk/car/CarController.h"

#include <cmath>

namespace kestrel::sdk::car {

using namespace engine;

namespace {

// How many of the car's own colliders a sweep looks past, and how far past each it starts again
// (a sweep starting inside a collider does not meet it).
constexpr int kOwnPasses = 4;
constexpr float kPastOwn = 0.05f;

// Share of the way an easing at `rate` per second covers in dt, the same however the frames fall.
float eased(float rate, float dt) {
    return 1.0f - std::exp(-rate * dt);
}

Vec3 along(float yaw) {
    return math::euler(0.0f, yaw, 0.0f) * math::kForward;
}

}  // namespace

void CarCamera::Awake() {
    camera_ = gameObject().getComponent<Camera>();
    if (Camera* c = camera_.get()) c->setEnabled(false);
}

bool CarCamera::driving() const {
    const CarController* c = car.get();
    return c && c->isActiveAndEnabled() && c->canControl;
}

Vec3 CarCamera::behind(const Vec3& pivot) const {
    return pivot - along(heading_) * distance + math::kUp * (height - pivotHeight);
}

void CarCamera::snap() {
    const Transform& t = car->transform();
    Vec3 f = t.forward();
    heading_ = std::atan2(f.x, f.z) * math::kRad2Deg;
    position_ = behind(t.position() + math::kUp * pivotHeight);
    shown_ = distance;  // the sweep below pulls it in at once where it must
}

void CarCamera::LateUpdate() {
    const bool drive = driving();
    Camera* camera = camera_.get();
    if (camera && camera->enabled() != drive) camera->setEnabled(drive);
    if (!drive) {
        on_ = false;
        return;
    }
    if (!on_) {
        snap();
        on_ = true;
    }
    const CarController& c = *car;
    const Transform& t = c.transform();
    const float dt = Time::deltaTime();

    // Heading eases after the car's; a car on its nose or tail keeps the last one.
    Vec3 f = t.forward();
    if (f.x * f.x + f.z * f.z > 0.04f) {
        float target = std::atan2(f.x, f.z) * math::kRad2Deg;
        heading_ += math::deltaAngle(heading_, target) * eased(turnRate, dt);
    }
    const Vec3 pivot = t.position() + math::kUp * pivotHeight;
    position_ = math::lerp(position_, behind(pivot), eased(followRate, dt));

    // Pulled in at once in front of anything between the pivot and the camera; let out again gently.
    Vec3 out = position_ - pivot;
    float reach = math::length(out);
    Vec3 dir = reach > 1e-4f ? out / reach : -along(heading_);
    float allowed = reach;
    // The car's own colliders (content may add some on layers the camera minds) are never in the
    // way: the sweep goes on past each.
    const Rigidbody* own = c.rigidbody();
    float swept = 0.0f;
    for (int pass = 0; pass < kOwnPasses && swept < reach; ++pass) {
        RaycastHit hit;
        if (!Physics::sphereCast(pivot + dir * swept, clearance, dir, hit, reach - swept, obstacleMask,
                                 QueryTriggerInteraction::Ignore)) {
            break;
        }
        if (own && hit.rigidbody == own) {
            swept += hit.distance + kPastOwn;
            continue;
        }
        allowed = swept + hit.distance;
        break;
    }
    shown_ = std::min(allowed, math::lerp(shown_, allowed, eased(2.0f, dt)));
    const Vec3 at = pivot + dir * shown_;

    transform().setPositionAndRotation(at, math::lookRotation(pivot + along(heading_) * lookAhead - at));
    if (camera) {
        float pace = c.maxSpeed > 0.0f ? std::abs(c.forwardSpeed()) / c.maxSpeed : 0.0f;
        camera->fieldOfView = math::lerp(restFieldOfView, speedFieldOfView, pace);
    }
}

}  // namespace kestrel::sdk::car
