#include "sdk/car/CarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace kestrel::sdk::car {

using namespace engine;

namespace {

// Below this speed (m/s) the car counts as stopped: the brake pedal backs up, brakes hold.
constexpr float kRolling = 1.0f;
// The engine's force fades to nothing over this last share of its top speed.
constexpr float kFadeShare = 0.3f;
// Where placeUpright looks for ground: from this high over the point, this far down.
constexpr float kProbeAbove = 3.0f;
constexpr float kProbeReach = 50.0f;
// Dropped this much above its ride height, so it settles onto its springs.
constexpr float kDropClearance = 0.05f;

// Share of full force the engine gives at `speed` towards a top speed of `top`.
float fade(float speed, float top) {
    if (top <= 0.0f) return 0.0f;
    return math::clamp01((top - speed) / (kFadeShare * top));
}

}  // namespace

void CarController::Awake() {
    Obj = this;
    body_ = gameObject().getComponent<Rigidbody>();
    vehicle_ = gameObject().getComponent<RaycastVehicle>();
    RaycastVehicle* v = vehicle_.get();
    if (!body_ || !v) {
        Log::error("CarController on '{}': the car needs a Rigidbody and a RaycastVehicle",
                   gameObject().name());
        return;
    }
    float front = 0.0f, rear = 0.0f;
    int fronts = 0, rears = 0;
    for (int i = 0; i < v->wheelCount(); ++i) {
        const WheelSettings& w = v->settings(i);
        rideHeight_ = std::max(rideHeight_, w.radius + w.restLength - w.mount.y);
        if (has(steeringWheels, i)) {
            front += w.mount.z;
            ++fronts;
        } else {
            rear += w.mount.z;
            ++rears;
        }
    }
    if (fronts > 0 && rears > 0) wheelBase_ = std::max(0.5f, front / float(fronts) - rear / float(rears));
}

void CarController::OnDestroy() {
    if (Obj == this) Obj = nullptr;
}

void CarController::OnDisable() {
    input_ = DrivingInput{};
    load_ = 0.0f;
    skid_ = 0.0f;
    if (RaycastVehicle* v = vehicle_.get()) {
        for (int i = 0; i < v->wheelCount(); ++i) {
            v->setDriveForce(i, 0.0f);
            v->setBrakeForce(i, brakeForce / float(v->wheelCount()));
        }
    }
}

void CarController::StartEngine() {
    engineRunning_ = true;
}

void CarController::KillEngine() {
    engineRunning_ = false;
}

bool CarController::has(const std::vector<int>& wheels, int index) const {
    return std::find(wheels.begin(), wheels.end(), index) != wheels.end();
}

float CarController::forwardSpeed() const {
    const Rigidbody* rb = body_.get();
    return rb ? math::dot(rb->velocity(), transform().forward()) : 0.0f;
}

// The wheel angle whose turn at this speed asks for steerGrip of sideways acceleration: a turn
// of radius wheelBase / tan(angle) at speed v asks for v^2 tan(angle) / wheelBase.
float CarController::steerLimit(float speed) const {
    float v2 = speed * speed;
    if (v2 < 1e-3f) return maxSteerAngle;
    return std::min(maxSteerAngle, std::atan(wheelBase_ * steerGrip / v2) * math::kRad2Deg);
}

void CarController::FixedUpdate() {
    Rigidbody* rb = body_.get();
    RaycastVehicle* v = vehicle_.get();
    if (!rb || !v) return;
    const float dt = Time::deltaTime();
    input_ = canControl ? readDrivingInput() : DrivingInput{};
    const float speed = forwardSpeed();
    const Vec3 velocity = rb->velocity();
    const float pace = math::length(velocity);

    const float wanted = input_.steer * steerLimit(speed);
    steerAngle_ = math::moveTowards(steerAngle_, wanted, steerSpeed * dt);

    // Pedals. Braking needs no engine; driving does.
    float drive = 0.0f, brake = 0.0f;
    if (input_.throttle > 0.0f && speed < -kRolling) {
        brake = brakeForce * input_.throttle;
    } else if (input_.throttle > 0.0f && engineRunning_) {
        drive = engineForce * input_.throttle * fade(speed, maxSpeed);
    }
    if (input_.brake > 0.0f && speed > kRolling) {
        brake = std::max(brake, brakeForce * input_.brake);
    } else if (input_.brake > 0.0f && input_.throttle <= 0.0f && engineRunning_) {
        drive = -reverseForce * input_.brake * fade(-speed, maxReverseSpeed);
    }
    load_ = drive != 0.0f ? std::max(input_.throttle, input_.brake) : 0.0f;
    if (drive == 0.0f && brake == 0.0f) {
        // No pedal: engine braking on the move; held still at rest, on a slope too.
        brake = std::abs(speed) < kRolling ? brakeForce : coastBrake;
    }

    const int wheels = v->wheelCount();
    const int driven = int(
        std::count_if(drivenWheels.begin(), drivenWheels.end(), [&](int i) { return i >= 0 && i < wheels; }));
    const int handbraked = int(handbrakeWheels.size());
    for (int i = 0; i < wheels; ++i) {
        bool held = input_.handbrake && has(handbrakeWheels, i);
        float force = has(drivenWheels, i) && driven > 0 && !held ? drive / float(driven) : 0.0f;
        float stop = brake / float(wheels) + (held ? handbrakeForce / float(handbraked) : 0.0f);
        v->setDriveForce(i, force);
        v->setBrakeForce(i, stop);
        v->setSteering(i, has(steeringWheels, i) ? steerAngle_ : 0.0f);
    }

    // Air: drag always; downforce while on the wheels; in the air, a turn back upright (about
    // the horizontal axes only, so a spin in the air keeps its heading).
    if (pace > 1e-3f) rb->addForce(-velocity * (airDrag * pace));
    const Vec3 up = transform().up();
    if (v->groundedWheels() > 0) {
        rb->addForce(-up * (downforce * pace * pace));
    } else if (airUpright > 0.0f) {
        Vec3 spin = rb->angularVelocity();
        Vec3 tumble = spin - math::kUp * math::dot(spin, math::kUp);
        Vec3 turn = math::cross(up, math::kUp) * airUpright - tumble * (2.0f * std::sqrt(airUpright));
        rb->addTorque(turn, ForceMode::Acceleration);
    }

    // Tyres: sliding sideways past a walking pace, or giving less grip than asked.
    float skid = 0.0f;
    for (int i = 0; i < wheels; ++i) {
        const WheelState& w = v->wheel(i);
        if (!w.grounded) continue;
        float slide = math::clamp01((std::abs(w.sideSlip) - 1.5f) / 4.0f);
        skid = std::max({skid, slide, math::clamp01((1.0f - w.grip) * 2.0f)});
        if (input_.handbrake && has(handbrakeWheels, i))
            skid = std::max(skid, math::clamp01((pace - 2.0f) / 6.0f));
    }
    skid_ = skid;
}

void CarController::LateUpdate() {
    const RaycastVehicle* v = vehicle_.get();
    if (!v) return;
    // In the car's own frame: right even in the frame a hidden car comes back somewhere else.
    const std::size_t n = std::min(wheelMeshes.size(), std::size_t(v->wheelCount()));
    for (std::size_t i = 0; i < n; ++i) {
        Transform* mesh = wheelMeshes[i].get();
        if (!mesh) continue;
        const WheelSettings& s = v->settings(int(i));
        const WheelState& w = v->wheel(int(i));
        mesh->setLocalPosition(s.mount - math::kUp * w.suspensionLength);
        mesh->setLocalRotation(math::angleAxis(w.steering, math::kUp) *
                               math::angleAxis(w.spin, math::kRight));
    }
}

void CarController::placeUpright(const Vec3& position, float yaw) {
    Vec3 at = position;
    int mask = Physics::kDefaultRaycastLayers;
    if (const RaycastVehicle* v = vehicle_.get()) mask = v->wheelLayerMask;
    // Its own colliders may lie right there (a car on its roof): the first ground that is not the car.
    const Rigidbody* own = body_.get();
    for (const RaycastHit& hit :
         Physics::raycastAll(position + math::kUp * kProbeAbove, math::kDown, kProbeAbove + kProbeReach, mask,
                             QueryTriggerInteraction::Ignore)) {
        if (own && hit.rigidbody == own) continue;
        at = hit.point + math::kUp * (rideHeight_ + kDropClearance);
        break;
    }
    transform().setPositionAndRotation(at, math::euler(0.0f, yaw, 0.0f));
    if (Rigidbody* rb = body_.get()) {
        rb->setVelocity(Vec3(0.0f));
        rb->setAngularVelocity(Vec3(0.0f));
    }
    if (RaycastVehicle* v = vehicle_.get()) v->resetSuspension();
    steerAngle_ = 0.0f;
}

void CarController::placeUpright(const Vec3& position) {
    Vec3 f = transform().forward();
    float yaw = std::abs(f.x) + std::abs(f.z) > 1e-4f ? std::atan2(f.x, f.z) * math::kRad2Deg : 0.0f;
    placeUpright(position, yaw);
}

}  // namespace kestrel::sdk::car
