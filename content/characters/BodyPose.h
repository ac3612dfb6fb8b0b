#pragma once
// A whole-body pose of the humanoid rig as offsets on its rest pose, which pose drivers build,
// blend and add up, then write on the animator's bones once per evaluation.
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBone.h"
#include "engine/math/Math.h"

#include <array>

namespace kestrel::content::characters {

/// Bones a blend touches: all, the upper body (chest, neck, head and arms), the arms alone
/// (upper and lower arms and hands) or the legs (upper and lower legs and feet).
enum class BoneMask { All, UpperBody, Arms, Legs };

/// Measures of a rig the poses scale with, read off the animator's rest pose.
struct RigMeasures {
    float scale = 1.0f;        // the rig's size against a 1.8 m character
    float hipsHeight = 0.96f;  // hips above the feet at rest
    float upperLeg = 0.42f;    // hip joint to knee
    float lowerLeg = 0.41f;    // knee to ankle

    static RigMeasures of(const engine::Animator& animator);
};

struct BodyPose {
    /// Per bone, Euler degrees (pitch, yaw, roll): local rotation = rest * euler(angles).
    std::array<engine::Vec3, engine::kHumanBoneCount> angles{};
    /// Per bone, metres in the parent's space: local position = rest + shift.
    std::array<engine::Vec3, engine::kHumanBoneCount> shifts{};

    engine::Vec3& angle(engine::HumanBone b) { return angles[static_cast<std::size_t>(b)]; }
    const engine::Vec3& angle(engine::HumanBone b) const { return angles[static_cast<std::size_t>(b)]; }
    engine::Vec3& shift(engine::HumanBone b) { return shifts[static_cast<std::size_t>(b)]; }
    const engine::Vec3& shift(engine::HumanBone b) const { return shifts[static_cast<std::size_t>(b)]; }

    /// Moves the masked bones towards `other` by t (0..1, linear in the angles).
    void blend(const BodyPose& other, float t, BoneMask mask = BoneMask::All);
    /// Adds `other` scaled by t: overlay motions on top of a pose.
    void add(const BodyPose& other, float t = 1.0f);
    /// Writes the pose on every registered bone.
    void applyTo(engine::Animator& animator) const;
};

/// Bend of one leg whose hip joint is `span` above its ankle, the ankle straight below the hip:
/// thigh pitch (negative brings the knee forward), knee bend and the foot pitch that keeps the
/// sole level, all in degrees. A span beyond the leg's length gives a straight leg.
struct LegBend {
    float thigh = 0.0f;
    float knee = 0.0f;
    float foot = 0.0f;
};
LegBend legBend(float upperLeg, float lowerLeg, float span);

}  // namespace kestrel::content::characters
