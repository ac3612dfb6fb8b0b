#pragma once
// Roles of a humanoid rig's bones and the goals the IK pass can pull on.
#include <array>
#include <cstddef>

namespace kestrel::engine {

/// A bone of a humanoid rig by role. Order: torso up to the head, then legs, then arms.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
};
inline constexpr int kHumanBoneCount = 17;

/// The ends of the limbs the IK pass can pull towards a target.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kAvatarIKGoalCount = 4;

/// The role's name, as rigs name their bone objects: "Hips", "LeftUpperArm", ...
constexpr const char* humanBoneName(HumanBone bone) {
    constexpr std::array<const char*, kHumanBoneCount> names = {
        "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperLeg",
        "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot", "LeftUpperArm",
        "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand",
    };
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kHumanBoneCount ? names[static_cast<std::size_t>(i)] : "";
}

}  // namespace kestrel::engine
