#pragma once
// Car stand-in (see Car.h): what the driver asks for this frame, from the keyboard, a gamepad
// and the touch panel together, each control taken from whichever source pushes it furthest.
//
// | control      | keys                 | gamepad                  | touch panel |
// |--------------|----------------------|--------------------------|-------------|
// | throttle     | W, up arrow          | right trigger            | GAS         |
// | brake, back  | S, down arrow        | left trigger             | BRAKE       |
// | steer        | A / D, left / right  | left stick (dead zone)   | < / >       |
// | handbrake    | Space                | B (east)                 | HAND        |
//
// Keys count only while no text box takes the keyboard.

namespace kestrel::sdk::car {

struct DrivingInput {
    /// 0..1.
    float throttle = 0.0f;
    /// 0..1: brakes while rolling forwards, backs up once (nearly) stopped.
    float brake = 0.0f;
    /// -1 (full left) .. 1 (full right).
    float steer = 0.0f;
    bool handbrake = false;
};

/// The stick's push that counts as none, as a share of full push.
inline constexpr float kStickDeadZone = 0.15f;

/// This frame's driving input from every source (the touch panel only while one is shown).
DrivingInput readDrivingInput();

}  // namespace kestrel::sdk::car
