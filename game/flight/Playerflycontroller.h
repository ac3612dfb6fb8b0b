#pragma once
// The player's way down from the drop transport: held on the board until the jump, then a
// constant-speed glide steered by the flight joystick (dive and bank; the heading comes from the
// follow camera), a backflip off the board when something comes within 50 units, a fall until
// within 1 unit of something, and the hand-over to on-foot play.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/OneInstance.h"
#include "game/flight/Hoverboardscript.h"
#include "game/player/Virtualjoystick.h"

namespace kestrel {

class Playerflycontroller : public OneInstance<Playerflycontroller> {
public:
    // ---- Tuning ------------------------------------------------------------------------------
    static constexpr float kSpeedPerMass = 50.0f;  // glide speed, units a second per kilogram
    static constexpr float kProbeReach = 50.0f;    // something this close ends the glide
    static constexpr float kLandingReach = 1.0f;   // something this close ends the fall
    static constexpr float kApproachMass = 10.0f;
    static constexpr float kBoardKick = 10.0f;  // degrees the released board's nose goes up
    static constexpr float kLevelDive = 25.0f;  // pitch of a centred stick; full stick adds or takes 25
    static constexpr float kMaxBank = 20.0f;
    static constexpr float kLaunchSoundDelay = 0.5f;
    static constexpr float kFogStart = 50.0f;
    static constexpr float kFlightFogEnd = 1100.0f;
    static constexpr float kLandedFogEnd = 300.0f;
    static constexpr float kLandedFarClip = 300.0f;
    /// Every layer but 8 (the player) and 11 (the transport, the board, thrown things).
    static constexpr int kFlightMask = Hoverboardscript::kFlightMask;

    // ---- Scene references --------------------------------------------------------------------
    /// The player's animator; its object's forward is the flight direction.
    engine::Ref<engine::Animator> _playeranim;
    /// The flight body: its velocity is set every step; removed at landing.
    engine::Ref<engine::Rigidbody> _playerrigidbody;
    /// Held kinematic on the transport, released at the jump.
    engine::Ref<engine::Rigidbody> Playerrigidbody;
    engine::Ref<engine::CapsuleCollider> _capsulecolliderref;
    engine::Ref<engine::CharacterController> _charactercontrollerref;
    engine::Ref<engine::GameObject> Hoverboard;
    engine::Ref<engine::Rigidbody> Hoverboardobj;
    engine::Ref<Hoverboardscript> _hoverboardscriptref;
    /// The follow camera: its view widens with the dive and its far clip closes at landing.
    engine::Ref<engine::Camera> _maincameraobj;
    engine::Ref<engine::GameObject> Leftfoot, Rightfoot;

    // ---- Working state -----------------------------------------------------------------------
    /// Taken from the HUD at start.
    engine::Ref<Virtualjoystick> _Flyjoystickref;
    float Ver = 0.0f;
    float Hor = 0.0f;
    /// Target pitch, yaw and roll of the animator's object, degrees.
    engine::Vec3 Rot{0.0f};
    /// The landing approach has begun: steering is over.
    bool Stopcontrolnow = false;
    int _layermask = kFlightMask;
    engine::RaycastHit hit;

    // ---- Engine hooks ------------------------------------------------------------------------
    void Awake() override { publish(); }
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

    // ---- Operations --------------------------------------------------------------------------
    /// The jump out of the transport (the HUD's jump button or its countdown).
    void Makeplayerjumpnow();
    /// Starts the landing approach: backflip, board released, no more steering.
    void Makeforcezero();
    /// Completes the landing and hands over to on-foot play.
    void Enableplayernow();
    void Playlaunchsound();
    void Playlaunchfiresound();

private:
    /// Lets go of the transport: the body is free and the transport stops holding it.
    void leaveTransport();
    void fly(float dt);
    bool probe(const engine::Vec3& origin, const engine::Vec3& down, const engine::Vec3& ahead, float reach);
};

}  // namespace kestrel
