#pragma once
// The humanoid rig every character uses: named bone objects under a root, registered by role on
// the root's Animator. Standing at rest the feet are at the root's origin, +Z is forward and the
// arms hang at the sides. Every bone starts with an identity local rotation, so a pose offset is
// a plain rotation in the parent's axes.
//
//   Hips -> Spine -> Chest -> Neck -> Head
//   Chest -> LeftShoulder / RightShoulder -> UpperArm -> LowerArm -> Hand
//   Hips -> UpperLeg -> LowerLeg -> Foot
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <array>

namespace kestrel::content::characters {

/// Drawing size of one body part: length along the bone, width across, depth front to back.
struct PartSize {
    float length = 0.0f;
    float width = 0.0f;
    float depth = 0.0f;
};

/// How one character looks. Lengths are metres for a heightScale of 1 (a 1.8 m character); the
/// rig multiplies every length by heightScale.
struct HumanoidStyle {
    float heightScale = 1.0f;
    /// Between the two shoulder joints.
    float shoulderWidth = 0.40f;
    /// Between the two hip joints.
    float hipWidth = 0.20f;

    // Joint heights and bone lengths of the standing rest pose.
    float ankleHeight = 0.08f;
    float lowerLegLength = 0.41f;
    float upperLegLength = 0.42f;
    float hipJointDrop = 0.05f;  // hips bone above the hip joints
    float spineRise = 0.10f;     // hips to spine
    float chestRise = 0.20f;     // spine to chest
    float neckRise = 0.24f;      // chest to neck
    float headRise = 0.12f;      // neck to head (the base of the skull)
    float shoulderRise = 0.18f;  // chest to the shoulder joints
    float upperArmLength = 0.30f;
    float lowerArmLength = 0.26f;

    // Parts a renderer draws along the bones (boxes or capsules).
    PartSize pelvis{0.16f, 0.32f, 0.20f};
    PartSize torso{0.44f, 0.38f, 0.22f};  // spine up to the shoulders
    PartSize neck{0.10f, 0.10f, 0.10f};
    PartSize head{0.22f, 0.17f, 0.20f};  // from 0.04 below the head bone
    PartSize upperArm{0.30f, 0.10f, 0.10f};
    PartSize lowerArm{0.26f, 0.08f, 0.08f};
    PartSize hand{0.18f, 0.08f, 0.04f};
    PartSize upperLeg{0.42f, 0.15f, 0.15f};
    PartSize lowerLeg{0.41f, 0.11f, 0.11f};
    PartSize foot{0.25f, 0.10f, 0.08f};  // from 0.07 behind the ankle, forward

    // Colours (linear RGBA) for later drawing.
    engine::Vec4 skin{0.87f, 0.70f, 0.56f, 1.0f};
    engine::Vec4 hair{0.20f, 0.14f, 0.09f, 1.0f};
    engine::Vec4 shirt{0.33f, 0.40f, 0.24f, 1.0f};
    engine::Vec4 trousers{0.30f, 0.28f, 0.22f, 1.0f};
    engine::Vec4 boots{0.16f, 0.13f, 0.10f, 1.0f};
    engine::Vec4 vest{0.25f, 0.27f, 0.20f, 1.0f};

    /// Height of the hips bone above the feet at rest, scaled.
    float hipsHeight() const;
};

/// The look of character `index` (0 is the player): heights, builds and colours vary with the
/// index, the same index always giving the same look.
HumanoidStyle humanoidStyle(int index);

/// A built rig: the animator and each bone by role.
struct Humanoid {
    engine::Animator* animator = nullptr;
    std::array<engine::Transform*, engine::kHumanBoneCount> bones{};
    engine::Transform* leftShoulder = nullptr;  // collar bones, not humanoid roles
    engine::Transform* rightShoulder = nullptr;
    HumanoidStyle style;

    engine::Transform* bone(engine::HumanBone b) const { return bones[static_cast<std::size_t>(b)]; }
};

/// Builds the rig under `root` (whose pose is untouched) and registers its bones on the root's
/// Animator, adding one if it has none. Bone objects are named after their roles.
Humanoid buildHumanoid(engine::GameObject& root, const HumanoidStyle& style = {});

}  // namespace kestrel::content::characters
