/*
 * Holds a vehicle's wheels, controls and readings, and hands it to the physics world while
 * enabled. Changes to a wheel's build raise flags through rebuild(), while steering, drive and
 * brake are plain values stored in the wheel. Without a binding the setters still fill the
 * vectors, so a vehicle can be fully set up before it is enabled.
 */
#include "engine/physics/RaycastVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace kestrel::engine {

RaycastVehicle::RaycastVehicle() = default;

RaycastVehicle::~RaycastVehicle() {
    if (binding_) binding_->world->removeVehicle(*binding_);
}

void RaycastVehicle::OnEnable() {
    if (!gameObject().getComponent<Rigidbody>()) {
        Log::error("RaycastVehicle on '{}': the object has no Rigidbody to carry", gameObject().name());
    }
    PhysicsWorld::current().addVehicle(*this);
}

void RaycastVehicle::OnDisable() {
    if (binding_) binding_->world->removeVehicle(*binding_);
}

void RaycastVehicle::rebuild() {
    if (!binding_) return;
    binding_->rebuild = true;
    binding_->world->vehiclesDirty = true;
}

int RaycastVehicle::addWheel(const WheelSettings& settings) {
    Wheel& w = wheels_.emplace_back();
    w.settings = settings;
    w.state.suspensionLength = settings.restLength;
    // Gives the wheel a pose before any step has run: on an unscaled, upright object at the
    // origin, a mount at y 0.5 with rest length 0.35 puts the centre at y 0.15.
    w.state.position = transform().transformPoint(settings.mount) - transform().up() * settings.restLength;
    w.state.rotation = transform().rotation();
    rebuild();
    return int(wheels_.size()) - 1;
}

void RaycastVehicle::setSettings(int wheel, const WheelSettings& settings) {
    if (wheel < 0 || wheel >= wheelCount()) return;
    wheels_[std::size_t(wheel)].settings = settings;
    rebuild();
}

void RaycastVehicle::addAntiRollBar(int left, int right, float stiffness) {
    // Both wheels must exist already: with two wheels, (0, 1) passes, while (0, 2) and (1, 1) are
    // logged and dropped.
    if (left < 0 || right < 0 || left >= wheelCount() || right >= wheelCount() || left == right) {
        Log::error("RaycastVehicle on '{}': no anti-roll bar between wheels {} and {}", gameObject().name(),
                   left, right);
        return;
    }
    bars_.push_back({left, right, std::max(stiffness, 0.0f)});
}

void RaycastVehicle::setSteering(int wheel, float degrees) {
    if (wheel >= 0 && wheel < wheelCount()) wheels_[std::size_t(wheel)].steering = degrees;
}

void RaycastVehicle::setDriveForce(int wheel, float newtons) {
    if (wheel >= 0 && wheel < wheelCount()) wheels_[std::size_t(wheel)].drive = newtons;
}

void RaycastVehicle::setBrakeForce(int wheel, float newtons) {
    // A brake force is a magnitude, so negatives become 0; drive force keeps its sign because it
    // may push backwards.
    if (wheel >= 0 && wheel < wheelCount()) wheels_[std::size_t(wheel)].brake = std::max(newtons, 0.0f);
}

int RaycastVehicle::groundedWheels() const {
    return int(
        std::count_if(wheels_.begin(), wheels_.end(), [](const Wheel& w) { return w.state.grounded; }));
}

bool RaycastVehicle::isLinked() const {
    // A binding alone is not enough: it can exist without an action.
    return binding_ && binding_->action;
}

void RaycastVehicle::resetSuspension() {
    for (Wheel& w : wheels_) {
        WheelState& s = w.state;
        s.grounded = false;
        s.ground = nullptr;
        s.suspensionLength = w.settings.restLength;
        s.compression = 0.0f;
        s.load = 0.0f;
        s.grip = 1.0f;
        s.sideSlip = 0.0f;
    }
    if (binding_) binding_->reset = true;
}

}  // namespace kestrel::engine
