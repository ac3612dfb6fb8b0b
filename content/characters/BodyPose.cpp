/*
 * Measures a rig, mixes whole-body poses bone by bone and hands the result to an animator. A
 * driver takes the measures first, builds poses sized by them, layers these with blend, which
 * replaces, and add, which stacks, then calls applyTo; no bone changes before that. The leg helper
 * turns a hip height into joint angles.
 */
#include "content/characters/BodyPose.h"

#include <cmath>

namespace kestrel::content::characters {

using engine::HumanBone;
using engine::Vec3;
namespace math = engine::math;

namespace {

// The range tests rely on HumanBone listing the arm bones, and likewise the leg bones, as one
// unbroken run. Hips and spine belong to All alone.
bool inMask(int bone, BoneMask mask) {
    const auto b = static_cast<HumanBone>(bone);
    const bool arm = b >= HumanBone::LeftUpperArm && b <= HumanBone::RightHand;
    const bool leg = b >= HumanBone::LeftUpperLeg && b <= HumanBone::RightFoot;
    switch (mask) {
        case BoneMask::All: return true;
        case BoneMask::UpperBody: return arm || b == HumanBone::Chest || b == HumanBone::Neck || b == HumanBone::Head;
        case BoneMask::Arms: return arm;
        case BoneMask::Legs: return leg;
    }
    return false;
}

// Law of cosines: the angle facing side `opposite` in a triangle of sides a, b, opposite.
float cornerDegrees(float a, float b, float opposite) {
    const float c = (a * a + b * b - opposite * opposite) / (2.0f * a * b);
    // Rounding can push the cosine of a straight leg just past 1, where acos returns NaN.
    return std::acos(math::clamp(c, -1.0f, 1.0f)) * math::kRad2Deg;
}

}  // namespace

RigMeasures RigMeasures::of(const engine::Animator& animator) {
    constexpr float kNominalHips = 0.96f;  // the hips height of a 1.8 m rig
    RigMeasures m;
    const float hips = animator.restLocalPosition(HumanBone::Hips).y;
    if (hips > 1e-3f) {
        m.hipsHeight = hips;
        m.scale = hips / kNominalHips;
    }
    // A bone's length is its child's rest offset; the left leg stands for both.
    const float upper = math::length(animator.restLocalPosition(HumanBone::LeftLowerLeg));
    const float lower = math::length(animator.restLocalPosition(HumanBone::LeftFoot));
    if (upper > 1e-3f && lower > 1e-3f) {
        m.upperLeg = upper;
        m.lowerLeg = lower;
    }
    return m;
}

void BodyPose::blend(const BodyPose& other, float t, BoneMask mask) {
    for (int b = 0; b < engine::kHumanBoneCount; ++b) {
        if (!inMask(b, mask)) continue;
        const auto i = static_cast<std::size_t>(b);
        angles[i] = math::lerp(angles[i], other.angles[i], t);
        shifts[i] = math::lerp(shifts[i], other.shifts[i], t);
    }
}

void BodyPose::add(const BodyPose& other, float t) {
    for (std::size_t i = 0; i < angles.size(); ++i) {
        angles[i] += other.angles[i] * t;
        shifts[i] += other.shifts[i] * t;
    }
}

void BodyPose::applyTo(engine::Animator& animator) const {
    for (int b = 0; b < engine::kHumanBoneCount; ++b) {
        const auto bone = static_cast<HumanBone>(b);
        const auto i = static_cast<std::size_t>(b);
        animator.setBoneOffsets(bone, math::euler(angles[i]), shifts[i]);
    }
}

LegBend legBend(float upperLeg, float lowerLeg, float span) {
    if (upperLeg <= 0.0f || lowerLeg <= 0.0f) return {};
    // The margin keeps the span above zero for equal bones, as cornerDegrees divides by it.
    span = math::clamp(span, std::fabs(upperLeg - lowerLeg) + 1e-4f, upperLeg + lowerLeg);
    const float atHip = cornerDegrees(upperLeg, span, lowerLeg);
    const float atAnkle = cornerDegrees(lowerLeg, span, upperLeg);
    // The three pitches cancel out, which keeps the sole level: bones and span of 0.5 make every
    // corner 60 degrees, giving -60, 120 and -60.
    return {-atHip, atHip + atAnkle, -atAnkle};
}

}  // namespace kestrel::content::characters
