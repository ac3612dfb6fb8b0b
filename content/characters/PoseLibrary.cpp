/*
 * Computes body poses as bone angles and shifts, with no state kept between calls: callers own
 * every phase, blend and progress value. gaitOf condenses an input vector into the Gait that
 * locomotion and prone read, and cadence says how fast its cycle should advance. Negative pitch
 * swings a limb forward and tips the trunk back, and left and right limbs use mirrored roll signs.
 * The overlays at the end start at rest and return to it, though two of them get there by a full
 * turn.
 */
#include "content/characters/PoseLibrary.h"

#include <cmath>
#include <numbers>

namespace kestrel::content::characters::poses {

using engine::HumanBone;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// Applied to a sine it gives motion for half a cycle and rest for the other half, so a left and
// right pair fed s and -s take turns.
float positive(float v) { return v > 0.0f ? v : 0.0f; }
// Zero at both ends, 1 in the middle: the envelope of most overlays.
float hump(float progress) { return std::sin(kPi * math::clamp01(progress)); }
// The clamp matters because the cubic turns back outside 0..1: at t = 1.5 it would be 0 again. The
// slope is zero at both ends, so motions start and stop softly.
float smoothstep(float t) {
    t = math::clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Legs of a standing or crouched gait. Left leg leads when sin(cycle) > 0; the right is half a
// cycle behind. Negative pitch swings a leg forward, positive roll towards +X. The thighs take
// back the hips' pitch so that the feet stay below the hip joints.
void legs(BodyPose& p, const RigMeasures& rig, const Gait& gait, float span, float amplitude, float hipsPitch) {
    // The bend that shortens the leg to span; the swing of the gait is added on top of it.
    const LegBend bend = legBend(rig.upperLeg, rig.lowerLeg, span);
    const float s = std::sin(kTau * gait.cycle);
    const float c = std::cos(kTau * gait.cycle);
    // Everything scales with speed, so an idle gait leaves just the bend. At a full run the thigh
    // swings 38 degrees each way standing and 19 crouched, where amplitude is 0.5.
    const float swing = 38.0f * gait.speed * amplitude;
    const float side = 16.0f * gait.speed * amplitude;
    const float lift = 55.0f * gait.speed * amplitude;
    struct Leg {
        HumanBone upper, lower, foot;
        float s, c;
    };
    // Negating both sine and cosine is the same as shifting the right leg by half a cycle.
    const Leg both[] = {{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, s, c},
                        {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, -s, -c}};
    for (const Leg& leg : both) {
        // Walking backwards flips the sign through direction.y. The knee lift below needs no such
        // flip: in the same half cycle the leg then travels backwards, which is its swing in that
        // direction.
        const float forward = -swing * leg.s * gait.direction.y;
        // The knee bends while the leg swings through (moving forward), not while it carries.
        p.angle(leg.upper) = {bend.thigh + forward - hipsPitch, 0.0f, side * leg.s * gait.direction.x};
        p.angle(leg.lower) = {bend.knee + lift * positive(leg.c), 0.0f, 0.0f};
        // The foot takes back half of the thigh's swing, so the sole tilts less than the leg.
        p.angle(leg.foot) = {bend.foot - 0.5f * forward, 0.0f, 0.0f};
    }
}

// Arms swing against the legs of their side.
void swingArms(BodyPose& p, const Gait& gait, float amplitude) {
    // The left arm gets +swing * s where the left leg gets -swing * s, which sets them against
    // each other. A pure sidestep has direction.y = 0 and keeps the arms from swinging, while the
    // elbows still bend from 10 degrees idle to 35 at a run.
    const float s = std::sin(kTau * gait.cycle);
    const float swing = 30.0f * gait.speed * amplitude * gait.direction.y;
    const float bend = -(10.0f + 25.0f * gait.speed);
    p.angle(HumanBone::LeftUpperArm) = {swing * s, 0.0f, -6.0f};
    p.angle(HumanBone::RightUpperArm) = {-swing * s, 0.0f, 6.0f};
    p.angle(HumanBone::LeftLowerArm) = {bend, 0.0f, 0.0f};
    p.angle(HumanBone::RightLowerArm) = {bend, 0.0f, 0.0f};
}

}  // namespace

// Clamping the length keeps diagonals from being faster: (1, 1) has length 1.41 but gives speed 1
// and direction (0.71, 0.71).
Gait gaitOf(float horizontal, float vertical, float cycle) {
    Gait g;
    g.cycle = cycle;
    const Vec2 v{horizontal, vertical};
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    g.speed = math::clamp01(len);
    // Near zero the division would blow up, so the direction falls back to forward and stays a
    // unit vector.
    g.direction = len > 1e-4f ? v / len : Vec2{0.0f, 1.0f};
    return g;
}

float cadence(float speed, float crouch, float prone) {
    const float upright = 0.9f + 0.55f * math::clamp01(speed);
    return upright * math::lerp(1.0f, 0.8f, crouch) * math::lerp(1.0f, 0.6f, prone);
}

BodyPose locomotion(const RigMeasures& rig, const Gait& gait, float crouch) {
    BodyPose p;
    // This one drop both shortens the legs and lowers the hips. The two uses must stay equal, or
    // the feet sink into the ground or leave it.
    const float drop = kCrouchDrop * rig.scale * crouch;
    const float amplitude = math::lerp(1.0f, 0.5f, crouch);
    const float hipsPitch = 8.0f * crouch;
    legs(p, rig, gait, rig.upperLeg + rig.lowerLeg - drop, amplitude, hipsPitch);
    swingArms(p, gait, amplitude);

    const float s = std::sin(kTau * gait.cycle);
    // Hips are lowest with the legs spread, twice a cycle.
    const float bob = 0.035f * rig.scale * gait.speed * amplitude * std::fabs(s);
    p.shift(HumanBone::Hips) = {0.0f, -drop - bob, 0.0f};
    // The hips turn with the leading leg and the chest turns the other way, as in a natural walk.
    p.angle(HumanBone::Hips) = {hipsPitch, 4.0f * s * gait.speed, 0.0f};
    // The pitches of hips, spine and chest add up along the body: fully crouched 8 + 12 + 4 = 24
    // degrees, plus 6 at a run. The head takes back exactly that sum, so a change to one of them
    // must also go into the head's line.
    p.angle(HumanBone::Spine) = {6.0f * gait.speed + 12.0f * crouch, 0.0f, 0.0f};
    p.angle(HumanBone::Chest) = {4.0f * crouch, -6.0f * s * gait.speed * gait.direction.y, 0.0f};
    // The head keeps looking ahead whatever the lean.
    p.angle(HumanBone::Head) = {-(6.0f * gait.speed + 24.0f * crouch), 0.0f, 0.0f};
    return p;
}

// Every value follows one sine, so phase 0 adds nothing and the wrap from 1 to 0 shows no jump.
BodyPose breathing(float phase) {
    BodyPose p;
    const float s = std::sin(kTau * phase);
    p.angle(HumanBone::Chest) = {-1.5f * s, 0.0f, 0.0f};
    p.shift(HumanBone::Chest) = {0.0f, 0.004f * s, 0.0f};
    p.angle(HumanBone::LeftUpperArm) = {0.0f, 0.0f, -1.0f * s};
    p.angle(HumanBone::RightUpperArm) = {0.0f, 0.0f, 1.0f * s};
    return p;
}

BodyPose prone(const RigMeasures& rig, const Gait& gait) {
    BodyPose p;
    const float s = std::sin(kTau * gait.cycle);
    const float crawl = gait.speed;
    // Pitching the hips +90 degrees lays the spine along +Z, face down.
    p.angle(HumanBone::Hips) = {90.0f, 6.0f * s * crawl, 0.0f};
    // The shift is relative to the standing hips, hence the subtraction: with scale 1 and hips at
    // 0.94 m it is 0.14 - 0.94 = -0.80 m.
    p.shift(HumanBone::Hips) = {0.0f, kProneHipsHeight * rig.scale - rig.hipsHeight, 0.0f};
    // Neck and head together lift the face by 55 of the 90 degrees, so it looks ahead and not into
    // the ground.
    p.angle(HumanBone::Neck) = {-35.0f, 0.0f, 0.0f};
    p.angle(HumanBone::Head) = {-20.0f, 0.0f, 0.0f};
    // Crawling: a knee draws up sideways while the same side's arm reaches forward.
    p.angle(HumanBone::LeftUpperLeg) = {0.0f, 0.0f, -(8.0f + 25.0f * positive(s) * crawl)};
    // Thigh and knee share the same half wave and so draw up together: the thigh spreads from 8 to
    // 33 degrees while the knee bends from 5 to 65.
    p.angle(HumanBone::RightUpperLeg) = {0.0f, 0.0f, 8.0f + 25.0f * positive(-s) * crawl};
    p.angle(HumanBone::LeftLowerLeg) = {5.0f + 60.0f * positive(s) * crawl, 0.0f, 0.0f};
    p.angle(HumanBone::RightLowerLeg) = {5.0f + 60.0f * positive(-s) * crawl, 0.0f, 0.0f};
    // Elbows out on the ground beside the head, forearms folded in under the chin. Lying down
    // the roll axis points at the ground, so roll spreads the arms over it.
    p.angle(HumanBone::LeftUpperArm) = {-150.0f - 20.0f * s * crawl, 0.0f, -40.0f};
    // The opposite sign alternates the arms: when the left reaches to -170 degrees, the right is
    // back at -130.
    p.angle(HumanBone::RightUpperArm) = {-150.0f + 20.0f * s * crawl, 0.0f, 40.0f};
    p.angle(HumanBone::LeftLowerArm) = {0.0f, -20.0f, 90.0f};
    p.angle(HumanBone::RightLowerArm) = {0.0f, 20.0f, -90.0f};
    return p;
}

BodyPose swimming(const RigMeasures& rig, float phase, float speed) {
    BodyPose p;
    // The stroke never falls to zero at speed 0, which keeps a resting swimmer treading water.
    const float stroke = math::lerp(0.4f, 1.0f, speed);
    // Here c is a sine, unlike the cosine of the same name in legs.
    const float c = std::sin(kTau * phase);
    // The legs kick twice per arm stroke. The ratio must stay a whole number, or the legs jump
    // when the phase wraps.
    const float kick = std::sin(2.0f * kTau * phase);
    p.angle(HumanBone::Hips) = {70.0f, 0.0f, 0.0f};
    p.shift(HumanBone::Hips) = {0.0f, -0.3f * rig.scale, 0.0f};
    p.angle(HumanBone::Neck) = {-30.0f, 0.0f, 0.0f};
    p.angle(HumanBone::Head) = {-15.0f, 0.0f, 0.0f};
    p.angle(HumanBone::LeftUpperLeg) = {12.0f * kick * stroke, 0.0f, -5.0f};
    p.angle(HumanBone::RightUpperLeg) = {-12.0f * kick * stroke, 0.0f, 5.0f};
    p.angle(HumanBone::LeftLowerLeg) = {15.0f + 10.0f * positive(kick) * stroke, 0.0f, 0.0f};
    p.angle(HumanBone::RightLowerLeg) = {15.0f + 10.0f * positive(-kick) * stroke, 0.0f, 0.0f};
    // Breast stroke: arms reach ahead, sweep out, then fold back in.
    const float out = 25.0f + 35.0f * positive(c) * stroke;
    // The elbows fold in the half of the stroke where the arms are not spreading, from 30 up to 70
    // degrees.
    const float fold = -(30.0f + 40.0f * positive(-c) * stroke);
    p.angle(HumanBone::LeftUpperArm) = {-150.0f + 25.0f * c * stroke, 0.0f, -out};
    p.angle(HumanBone::RightUpperArm) = {-150.0f + 25.0f * c * stroke, 0.0f, out};
    p.angle(HumanBone::LeftLowerArm) = {fold, 0.0f, 0.0f};
    p.angle(HumanBone::RightLowerArm) = {fold, 0.0f, 0.0f};
    return p;
}

BodyPose airborne(float falling) {
    BodyPose tuck;
    tuck.angle(HumanBone::LeftUpperLeg) = {-35.0f, 0.0f, -5.0f};
    tuck.angle(HumanBone::RightUpperLeg) = {-35.0f, 0.0f, 5.0f};
    tuck.angle(HumanBone::LeftLowerLeg) = {65.0f, 0.0f, 0.0f};
    tuck.angle(HumanBone::RightLowerLeg) = {65.0f, 0.0f, 0.0f};
    tuck.angle(HumanBone::LeftFoot) = {-15.0f, 0.0f, 0.0f};
    tuck.angle(HumanBone::RightFoot) = {-15.0f, 0.0f, 0.0f};
    tuck.angle(HumanBone::LeftUpperArm) = {-25.0f, 0.0f, -35.0f};
    tuck.angle(HumanBone::RightUpperArm) = {-25.0f, 0.0f, 35.0f};
    tuck.angle(HumanBone::LeftLowerArm) = {-30.0f, 0.0f, 0.0f};
    tuck.angle(HumanBone::RightLowerArm) = {-30.0f, 0.0f, 0.0f};
    // The legs are uneven, the left thigh 15 degrees forward against 5 on the right, while the
    // arms spread evenly.
    BodyPose fall;
    fall.angle(HumanBone::Spine) = {-5.0f, 0.0f, 0.0f};
    fall.angle(HumanBone::LeftUpperLeg) = {-15.0f, 0.0f, -8.0f};
    fall.angle(HumanBone::RightUpperLeg) = {-5.0f, 0.0f, 8.0f};
    fall.angle(HumanBone::LeftLowerLeg) = {25.0f, 0.0f, 0.0f};
    fall.angle(HumanBone::RightLowerLeg) = {15.0f, 0.0f, 0.0f};
    fall.angle(HumanBone::LeftUpperArm) = {-10.0f, 0.0f, -65.0f};
    fall.angle(HumanBone::RightUpperArm) = {-10.0f, 0.0f, 65.0f};
    fall.angle(HumanBone::LeftLowerArm) = {-15.0f, 0.0f, 0.0f};
    fall.angle(HumanBone::RightLowerArm) = {-15.0f, 0.0f, 0.0f};
    // The blend works in place, so tuck holds the result afterwards.
    tuck.blend(fall, falling);
    return tuck;
}

BodyPose landing(const RigMeasures& rig) {
    BodyPose p;
    const float drop = 0.12f * rig.scale;
    // As in locomotion, the legs are bent for the same drop that lowers the hips, which keeps the
    // feet on the ground.
    const LegBend bend = legBend(rig.upperLeg, rig.lowerLeg, rig.upperLeg + rig.lowerLeg - drop);
    p.shift(HumanBone::Hips) = {0.0f, -drop, 0.0f};
    p.angle(HumanBone::Spine) = {12.0f, 0.0f, 0.0f};
    p.angle(HumanBone::Head) = {-10.0f, 0.0f, 0.0f};
    for (HumanBone b : {HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg}) p.angle(b) = {bend.thigh, 0.0f, 0.0f};
    for (HumanBone b : {HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg}) p.angle(b) = {bend.knee, 0.0f, 0.0f};
    for (HumanBone b : {HumanBone::LeftFoot, HumanBone::RightFoot}) p.angle(b) = {bend.foot, 0.0f, 0.0f};
    p.angle(HumanBone::LeftUpperArm) = {-15.0f, 0.0f, -20.0f};
    p.angle(HumanBone::RightUpperArm) = {-15.0f, 0.0f, 20.0f};
    return p;
}

BodyPose rifleArms(float proneAmount) {
    // Standing: the right forearm level under the stock, the left hand forward under the
    // barrel. Prone: both elbows on the ground ahead of the shoulders.
    BodyPose stand;
    // Upper arm and forearm pitch add up: -30 - 65 = -95 degrees from hanging, so the forearm is
    // about level.
    stand.angle(HumanBone::RightUpperArm) = {-30.0f, 0.0f, 20.0f};
    stand.angle(HumanBone::RightLowerArm) = {-65.0f, -35.0f, 0.0f};
    stand.angle(HumanBone::LeftUpperArm) = {-60.0f, 0.0f, 25.0f};
    stand.angle(HumanBone::LeftLowerArm) = {-35.0f, 0.0f, 0.0f};
    stand.angle(HumanBone::LeftHand) = {0.0f, 0.0f, -20.0f};
    BodyPose lying;
    // The pitches add up to about -180 degrees, past the head. With the body lying down that
    // direction is straight ahead, so these angles suit only a prone trunk.
    lying.angle(HumanBone::RightUpperArm) = {-158.0f, 0.0f, 10.0f};
    lying.angle(HumanBone::RightLowerArm) = {-27.0f, 0.0f, 0.0f};
    lying.angle(HumanBone::LeftUpperArm) = {-160.0f, 0.0f, 15.0f};
    lying.angle(HumanBone::LeftLowerArm) = {-20.0f, 0.0f, 0.0f};
    stand.blend(lying, proneAmount);
    return stand;
}

// Positive arm pitch pulls the arms back and negative chest pitch leans the trunk back, all in
// proportion to kick.
BodyPose recoil(float kick) {
    BodyPose p;
    const float k = math::clamp01(kick);
    p.angle(HumanBone::Chest) = {-4.0f * k, 0.0f, 0.0f};
    p.angle(HumanBone::Head) = {-2.0f * k, 0.0f, 0.0f};
    p.angle(HumanBone::RightUpperArm) = {6.0f * k, 0.0f, 0.0f};
    p.angle(HumanBone::LeftUpperArm) = {4.0f * k, 0.0f, 0.0f};
    return p;
}

BodyPose reload(float progress) {
    BodyPose p;
    const float e = hump(progress);
    p.angle(HumanBone::Chest) = {5.0f * e, 0.0f, 0.0f};
    p.angle(HumanBone::Head) = {12.0f * e, 0.0f, 0.0f};
    // Added to the standing rifle arms, this brings the left upper arm from -60 to -30 degrees and
    // the forearm from -35 to -60 at mid-motion, drawing the hand in from the barrel.
    p.angle(HumanBone::LeftUpperArm) = {30.0f * e, 0.0f, -10.0f * e};
    p.angle(HumanBone::LeftLowerArm) = {-25.0f * e, 0.0f, 0.0f};
    return p;
}

// The envelope is symmetric around 0.5, so taking the weapon and putting it back look alike.
BodyPose drawWeapon(float progress) {
    BodyPose p;
    const float e = hump(progress);
    p.angle(HumanBone::Chest) = {0.0f, 10.0f * e, 0.0f};
    p.angle(HumanBone::RightUpperArm) = {-150.0f * e, 0.0f, 10.0f * e};
    p.angle(HumanBone::RightLowerArm) = {-80.0f * e, 0.0f, 0.0f};
    return p;
}

BodyPose throwGrenade(float progress) {
    BodyPose p;
    const float t = math::clamp01(progress);
    // The arm's pitch keeps increasing (back, up over the head, forward and down) and ends a
    // full turn on, where it started: an overhand throw with no jump at either end.
    float arm = 0.0f;
    float twist = 0.0f;
    // Three stages: wind-up, throw and follow-through. Each must start at the arm and twist where
    // the last one ended (120 and 25, then 270 and -20), or the arm jumps.
    if (t < 0.4f) {
        const float u = smoothstep(t / 0.4f);
        arm = 120.0f * u;
        twist = 25.0f * u;
    } else if (t < 0.65f) {
        // The throw is linear to keep its speed throughout: at t = 0.525, u is 0.5, the arm is at
        // 195 degrees and the twist at 2.5.
        const float u = (t - 0.4f) / 0.25f;
        arm = 120.0f + 150.0f * u;
        twist = 25.0f - 45.0f * u;
    } else {
        // The arm ends at 360, which equals 0 as a rotation but not as a number; fading the angle
        // itself out afterwards would spin the arm back.
        const float u = smoothstep((t - 0.65f) / 0.35f);
        arm = 270.0f + 90.0f * u;
        twist = -20.0f + 20.0f * u;
    }
    p.angle(HumanBone::RightUpperArm) = {arm, 0.0f, 0.0f};
    p.angle(HumanBone::RightLowerArm) = {-70.0f * hump(t), 0.0f, 0.0f};
    p.angle(HumanBone::Chest) = {0.0f, twist, 0.0f};
    return p;
}

BodyPose backflip(const RigMeasures& rig, float progress) {
    BodyPose p;
    const float t = math::clamp01(progress);
    const float e = hump(t);
    // Halfway through, the body is upside down at -180 degrees, just when the lift and the tuck
    // peak. As with the grenade arm, the end value is a full turn and not zero.
    p.angle(HumanBone::Hips) = {-360.0f * smoothstep(t), 0.0f, 0.0f};
    p.shift(HumanBone::Hips) = {0.0f, 0.6f * rig.scale * e, 0.0f};
    for (HumanBone b : {HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg}) p.angle(b) = {-100.0f * e, 0.0f, 0.0f};
    for (HumanBone b : {HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg}) p.angle(b) = {110.0f * e, 0.0f, 0.0f};
    for (HumanBone b : {HumanBone::LeftUpperArm, HumanBone::RightUpperArm}) p.angle(b) = {-60.0f * e, 0.0f, 0.0f};
    return p;
}

}  // namespace kestrel::content::characters::poses
