#pragma once
// Our own stand-in for the tactical squad-AI package the game was designed against; that package
// is not available on the desktop, so this is what the game's squad agents run on.
//
// An agent is one object carrying these components side by side; the game's AIproperties finds
// them there when it is created and switches them on and off. What the stand-in really does:
// - BehaviourController: idle behaviour kinds, engagement, a target, and the destination the
//   running behaviour chooses, handed to the object's NavMeshAgent when it has one;
// - TargetTracker: team numbers, allied and enemy teams, a registry of trackers by team and a
//   field-of-view test;
// - AgentHealth and HitBox: health that hit boxes lower by damage times their multiplier.
// AimRotator, AgentSound, CoverFinder, AgentGun and AnimationDriver hold the references and
// settings the game wires into them and their enabled flags; aiming, sound, cover search,
// firing and body animation are not simulated by the stand-in.
#include "sdk/squad/AgentGun.h"
#include "sdk/squad/AgentHealth.h"
#include "sdk/squad/AgentProjectile.h"
#include "sdk/squad/AgentSound.h"
#include "sdk/squad/AimRotator.h"
#include "sdk/squad/AnimationDriver.h"
#include "sdk/squad/BehaviourController.h"
#include "sdk/squad/CoverFinder.h"
#include "sdk/squad/HitBox.h"
#include "sdk/squad/TargetTracker.h"
