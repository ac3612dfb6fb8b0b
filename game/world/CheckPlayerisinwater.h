#pragma once
// The player's water probe: ten times a second it looks straight down from an object that moves
// with the player. Over water (layer 4) the player swims: the animator's "Swimmode", water
// footsteps, the swim control set on the HUD (the joystick, the health display and the hit flash
// moved into it), the gun put away, a splash while moving and ripples all the while. Over
// anything else the player is on foot again, except while driving.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"

namespace kestrel {

class Playercontrol;
class Playermovement;

class CheckPlayerisinwater : public engine::Component {
public:
    // ---- Tuning ------------------------------------------------------------------------------
    static constexpr float kCheckInterval = 0.1f;  // seconds between probes
    static constexpr float kProbeLength = 2.0f;    // units down from the probe
    /// Speed (units per second) under which the swimmer counts as still: a capsule at rest on the
    /// water reports the millimetres its contact settles by as motion.
    static constexpr float kStillSpeed = 0.1f;

    // ---- Scene references --------------------------------------------------------------------
    engine::Ref<Playercontrol> playercontrolref;
    engine::Ref<Playermovement> playermovementref;
    engine::Ref<engine::ParticleSystem> Watersplash, Waterripple;

    // ---- Working state -----------------------------------------------------------------------
    engine::RaycastHit hit;

    /// Starts the probe loop; its first check runs on the next frame.
    void Awake() override;

    /// One probe and what it switches.
    void Checkwater();

private:
    engine::Routine Watercheckroutine();
    void Enteredwater(Playercontrol& player, Playermovement* movement);
    void Leftwater(Playercontrol& player, Playermovement* movement);
    void Showfootcontrols();
};

}  // namespace kestrel
