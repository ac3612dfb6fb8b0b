/*
 * Starts from the keys, then folds in the gamepad and the touch panel one after the other. Pedals
 * keep the larger value, steering keeps the stronger push with its sign, and the handbrake is on
 * if one source holds it.
 */
#include "sdk/car/DrivingInput.h"

#include "engine/input/Input.h"
#include "sdk/car/CarControlPanel.h"

#include <algorithm>
#include <cmath>

namespace kestrel::sdk::car {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

namespace {

// On equal strength a wins, so the source folded in earlier keeps the wheel: keys at -1 hold
// against a stick at 1.
float strongest(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

// Rescales the travel beyond the dead zone so steering grows from 0 at its edge instead of
// jumping: -0.575 gives -(0.575 - 0.15) / 0.85 = -0.5.
float pastDeadZone(float v) {
    float m = std::abs(v);
    if (m <= kStickDeadZone) return 0.0f;
    return std::copysign(std::min(1.0f, (m - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

}  // namespace

DrivingInput readDrivingInput() {
    DrivingInput in;
    if (!Input::textInputActive()) {
        auto down = [](KeyCode a, KeyCode b) { return Input::getKey(a) || Input::getKey(b); };
        in.throttle = down(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f;
        in.brake = down(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f;
        // Both directions held cancel to 0.
        in.steer = (down(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) -
                   (down(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
        in.handbrake = Input::getKey(KeyCode::Space);
    }
    in.throttle =
        std::max(in.throttle, std::clamp(Input::getGamepadAxis(GamepadAxis::RightTrigger), 0.0f, 1.0f));
    in.brake = std::max(in.brake, std::clamp(Input::getGamepadAxis(GamepadAxis::LeftTrigger), 0.0f, 1.0f));
    in.steer = strongest(in.steer, pastDeadZone(Input::getGamepadAxis(GamepadAxis::LeftX)));
    in.handbrake = in.handbrake || Input::getGamepadButton(GamepadButton::East);
    if (const CarControlPanel* panel = CarControlPanel::shown()) {
        DrivingInput touch = panel->held();
        in.throttle = std::max(in.throttle, touch.throttle);
        in.brake = std::max(in.brake, touch.brake);
        in.steer = strongest(in.steer, touch.steer);
        in.handbrake = in.handbrake || touch.handbrake;
    }
    return in;
}

}  // namespace kestrel::sdk::car
