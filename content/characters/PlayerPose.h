#pragma once
// The player's pose driver: turns the player animator's parameters into a procedural pose at
// every evaluation. Set it as the animator's poseDriver; each driver keeps its own walk phase,
// stance blends and running overlays, and resets them when the animator is rebound.
//
//   floats   Horizontal, Vertical    step cycle: amplitude and cadence from the vector's length
//                                    (0 idle, breathing; 1 running), swing along its direction
//   bools    Idlemode, Crouchmode,   stance, blended over a fraction of a second: standing,
//            Pronemode, Isprone      crouched (hips 0.45 m lower, knees bent), prone (lying along +Z)
//            Swimmode                swimming strokes
//            Equipped                rifle arms, weighted by layer 1 (standing, crouched) and
//                                    layer 2 (prone)
//            jump, Fall, Land        in the air (tucked, then spread when falling), landing squat
//   triggers Jump                    sets "jump" for 0.6 s
//            Idle, Crouch, Prone     pick the stance when no stance bool is set
//            Fire, Reload,           one-shot overlays: recoil, magazine change, reaching for the
//            Showequiptrigger,       weapon on the back (both ways), grenade throw, backflip
//            Showunequiptrigger,
//            Idlethrowgrenade, Backflipnow
// Every trigger above is consumed by the evaluation that sees it. No randomness, no clock but
// the time step: the same parameters and steps give the same bones.
#include "engine/anim/Animator.h"

namespace kestrel::content::characters {

/// A new driver with its own state, for one animator.
engine::Animator::PoseDriver makePlayerPose();

}  // namespace kestrel::content::characters
