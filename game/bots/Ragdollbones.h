#pragma once
// The eleven ragdoll bones every combatant's body has, in the one order that ragdoll lists,
// collider lists and hit boxes follow for ground bots and squad agents alike.
#include "engine/anim/HumanBone.h"

#include <array>

namespace kestrel {

inline constexpr std::array<engine::HumanBone, 11> kRagdollBones = {
    engine::HumanBone::Hips,          engine::HumanBone::LeftUpperLeg,  engine::HumanBone::LeftLowerLeg,
    engine::HumanBone::RightUpperLeg, engine::HumanBone::RightLowerLeg, engine::HumanBone::Spine,
    engine::HumanBone::LeftUpperArm,  engine::HumanBone::LeftLowerArm,  engine::HumanBone::RightUpperArm,
    engine::HumanBone::RightLowerArm, engine::HumanBone::Head,
};

}  // namespace kestrel
