#pragma once
// Moves the landed player on foot: joystick input relative to the camera's heading, speed by
// stance and weapon mode, jumps and gravity, the walk blend, falls and landings, footsteps, and
// the minimap camera above the player.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/OneInstance.h"

#include <vector>

namespace kestrel::engine {
class CharacterController;
}

namespace kestrel {

class Playercontrol;
class Virtualjoystick;

class Playermovement : public OneInstance<Playermovement> {
public:
    // ---- Scene references --------------------------------------------------------------------
    engine::Ref<engine::Animator> Playeranim;
    engine::Ref<Virtualjoystick> _Joystick;
    engine::Ref<Playercontrol> _playercontrolref;
    std::vector<engine::AudioClipPtr> footSounds, Normalfootsounds, Waterfootsounds, Jumpsounds, Hurtsounds;
    engine::Ref<engine::AudioSource> myAudioSource, Hurtsoundsource;
    engine::AudioClipPtr Jumpoutsound, Hoverboardlaunch, Horverboardfire;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::GameObject> mycamera;   // the follow camera
    engine::Ref<engine::GameObject> Mapcamera;  // the minimap camera

    // ---- Values ------------------------------------------------------------------------------
    float Noramlspeed = 8.0f;  // gun drawn
    float Combatspeed = 6.0f;  // gun on the back
    float Crouchspeed = 5.0f;
    float Pronespeed = 2.0f;
    float jumpinterval = 0.6f;  // seconds on the ground between jumps (scene)
    float jumpHeight = 5.0f;    // upward speed of a jump, units per second
    float gravity = 20.0f;      // units per second squared (scene)
    static constexpr float kMapcameraHeight = 100.0f;
    static constexpr float kLandingDrop = 10.0f;  // a fall longer than this lands hard ("Land")

    // ---- Working state -----------------------------------------------------------------------
    float nextstep = 0.5f;
    float horizontal = 0.0f;
    float Vertical = 0.0f;
    engine::Vec3 targetDirection{0.0f};
    float stepinterval = 0.0f;
    float nextjump = 0.0f;
    float speed = 5.0f;
    engine::Ref<engine::GameObject> reference;
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    engine::Vec3 right{1.0f, 0.0f, 0.0f};
    engine::Vec3 moveDirection{0.0f};
    float Groundpos = 0.0f;
    float Fallpos = 0.0f;
    bool running = false;
    float InAirtime = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Normalsounds() { footSounds = Normalfootsounds; }
    void Watersounds() { footSounds = Waterfootsounds; }

private:
    void walkBlend(float h, float v, float dt);
};

}  // namespace kestrel
