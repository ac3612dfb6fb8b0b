#pragma once
// The procedural poses the character drivers blend: locomotion standing and crouched, prone,
// swimming, in the air, landing, holding a rifle, and the short overlay motions (recoil, reload,
// drawing a weapon, a grenade throw, a backflip). Angles are degrees; phases are cycles (0..1).
#include "content/characters/BodyPose.h"
#include "engine/math/Math.h"

namespace kestrel::content::characters::poses {

/// Hips lowered this far (metres, for a 1.8 m rig) when fully crouched.
inline constexpr float kCrouchDrop = 0.45f;

// Rhythms and blend rates (full blends per second) every character shares.
inline constexpr float kBreathsPerSecond = 0.25f;
inline constexpr float kStrokesPerSecond = 0.7f;
inline constexpr float kCrouchRate = 4.0f;
inline constexpr float kSwimRate = 3.0f;
inline constexpr float kAirRate = 6.0f;

/// A blend moved towards 1 (on) or 0 (off) at rate full blends per second.
inline float approach(float current, bool on, float rate, float dt) {
    return engine::math::moveTowards(current, on ? 1.0f : 0.0f, rate * dt);
}
/// Hips height above the ground when prone (metres, 1.8 m rig).
inline constexpr float kProneHipsHeight = 0.14f;

/// How the character moves: speed 0 (idle) to 1 (run), a horizontal direction in the
/// character's own axes (x right, y forward; unit length, or zero when idle) and the phase of
/// the step cycle.
struct Gait {
    float speed = 0.0f;
    engine::Vec2 direction{0.0f, 1.0f};
    float cycle = 0.0f;
};

/// Gait of an input vector (x right, y forward): its length, clamped to 1, is the speed.
Gait gaitOf(float horizontal, float vertical, float cycle);
/// Step cycles per second at a gait speed, standing (crouched and prone step slower).
float cadence(float speed, float crouch, float prone);

/// Standing (crouch 0) to crouched (crouch 1) locomotion: legs and arms swing with the gait,
/// the hips bob; crouched, the hips drop by kCrouchDrop with the feet kept on the ground.
BodyPose locomotion(const RigMeasures& rig, const Gait& gait, float crouch);
/// Breathing, to add on top: the chest rises and the shoulders lift a little.
BodyPose breathing(float phase);
/// Lying face down along +Z, hips near the ground; a moving gait crawls.
BodyPose prone(const RigMeasures& rig, const Gait& gait);
/// Swimming near horizontal with breast strokes; speed 0 treads water.
BodyPose swimming(const RigMeasures& rig, float phase, float speed);
/// In the air: legs tucked after take-off (falling 0) to spread for a fall (falling 1).
BodyPose airborne(float falling);
/// The squat of a landing.
BodyPose landing(const RigMeasures& rig);
/// Arms holding a rifle: standing or crouched (prone 0) to lying behind it (prone 1). Arms only.
BodyPose rifleArms(float prone);

// Overlays, to add: `progress` runs 0..1 over the motion and each is zero at both ends.
/// A shot's kick; `kick` is 1 at the shot and falls to 0.
BodyPose recoil(float kick);
/// The left hand fetches a new magazine.
BodyPose reload(float progress);
/// The right hand reaches over the shoulder for the weapon on the back (or puts it back).
BodyPose drawWeapon(float progress);
/// An overhand grenade throw with the right arm.
BodyPose throwGrenade(float progress);
/// A backflip: the hips turn a full circle backwards and rise, legs tucked.
BodyPose backflip(const RigMeasures& rig, float progress);

}  // namespace kestrel::content::characters::poses
