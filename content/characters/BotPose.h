#pragma once
// The bots' pose driver: turns a bot animator's parameters into a procedural pose at every
// evaluation. Set it as the animator's poseDriver; each driver keeps its own phases.
//
//   layer 0, the base (posed whatever weight was written for it)
//     floats   Vertical, Horizontal   step cycle: amplitude and cadence from the vector's length
//     bools    Normalmode, Crouchmode standing or crouched (hips 0.45 m lower, knees bent)
//              InWater                swimming strokes
//              Jump                   in the air, legs tucked
//   layer 1, the upper body (chest, neck, head, arms), blended by the layer's weight
//     rifle held; bools RifleFire (a kick per shot, 8 a second, while set) and RifleReload
//     (a magazine change every 1.6 s while set); trigger Throwgrenade (an overhand throw),
//     consumed by the evaluation that sees it
#include "engine/anim/Animator.h"

namespace kestrel::content::characters {

/// A new driver with its own state, for one animator.
engine::Animator::PoseDriver makeBotPose();

}  // namespace kestrel::content::characters
