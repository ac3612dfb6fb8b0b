#pragma once
// The brain and legs of a ground bot. Once a frame, after every other update, it picks what the
// bot does: with no enemy one of its idle states, engaged one of six attack modes driven by
// timers, distances and draws; it switches pose (standing or crouched) and ground or water. It
// moves the animated body after the navigation agent, carries it across jump links, turns it
// with the agent and aims chest, gun and body at the enemy.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"
#include "game/Layers.h"

#include <string>

namespace kestrel::engine {
class NavMeshAgent;
}

namespace kestrel {

class AIplayercollectscript;
class AIplayerCoverscript;
class AIplayerfirescript;
class AIplayerhealthscript;
class AIplayertargetscript;
class Allitemscontainer;

enum class AIplayerIdlestate { Idle = 0, Collectitem = 1, SetPlayerAsTarget = 2, SetAIplayersAsTarget = 3 };
enum class AIPlayerAttackTarget {
    Searchforcover = 0,
    Hide = 1,
    IdleFire = 2,
    StareFire = 3,
    Throwgrenade = 4,
    Approachplayer = 5,
};

class AIplayermovementcontroller : public engine::Component {
public:
    static constexpr float kDisengageDistance = 200.0f;
    static constexpr float kHideLeaveDistance = 10.0f;  // Hide and IdleFire end this close
    static constexpr float kStareLeaveDistance = 5.0f;
    static constexpr float kGrenadeRange = 50.0f;
    static constexpr float kLinkJumpHeight = 2.0f;
    static constexpr float kLinkJumpSeconds = 1.0f;
    static constexpr float kLinkRestSeconds = 0.5f;

    // ---- References ----------------------------------------------------------------------------
    engine::Ref<engine::NavMeshAgent> _Agent;
    engine::Ref<engine::Animator> _AIplayeranim;
    engine::Ref<engine::Transform> AimTargetobj;
    AIplayerIdlestate _AIplayerIdlestate = AIplayerIdlestate::Idle;
    AIPlayerAttackTarget _AIplayerattacktarget = AIPlayerAttackTarget::Searchforcover;
    bool IsEngaged = false;
    engine::Ref<AIplayercollectscript> _AIplayercollectorscriptref;
    engine::Ref<AIplayerCoverscript> _AIplayerCoverscriptref;
    engine::Ref<AIplayerfirescript> _AIplayerfirescript;
    engine::Ref<AIplayertargetscript> _AIplayertargetscript;
    engine::Ref<AIplayerhealthscript> _AIplaeyrhealthscript;
    engine::Ref<AIplayertargetscript> Targetaiplayerscript;

    // ---- Timers --------------------------------------------------------------------------------
    float Hidetimervalue = 0.0f, Hidetime = 3.0f;
    float Idlefiretimervalue = 0.0f, Idlefiretime = 5.0f;
    float Throwgrenadetimervalue = 0.0f, Throwgrenadetime = 1.25f;

    float Normalspeed = 9.0f, Crouchspeed = 5.0f, Playerspeed = 6.0f;  // set to 6, 3, 6 at start
    bool IsDead = false;
    int layerMask = layermasks::kProbes;
    engine::Ref<engine::Renderer> Myrenderer, Myrenderer2;
    bool Checkanim = false;
    std::string AIplayername;
    bool Isgreandethrown = false;
    engine::RaycastHit hit;
    bool Inwater = false;

    // ---- Body and aim --------------------------------------------------------------------------
    engine::Ref<engine::Transform> Chest, Head;
    engine::Vec3 Offset{0.0f};                // Euler degrees added to the chest's aim
    engine::Ref<engine::Transform> Dummyobj;  // the aim pivot
    engine::Ref<engine::Transform> Bulletspawnposition;
    engine::Ref<engine::Transform> Grenadeholder;  // the left hand
    engine::Ref<engine::Transform> myTransform;    // the animated body's
    engine::Vec3 lastPos{0.0f}, returnVel{0.0f};
    bool OnLink = false;
    engine::Quat newRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, actualRotation{1, 0, 0, 0};
    bool MoveAcrossNavMeshesStarted = false;
    engine::Vec3 startPos{0.0f}, endPos{0.0f};
    float normalizedTime = 0.0f;
    float yOffset = 0.0f;

    // ---- Engine hooks --------------------------------------------------------------------------
    void Start() override;
    void LateUpdate() override;

    // ---- Operations ----------------------------------------------------------------------------
    /// Back to a fresh fight after the bot was taken from the pool.
    void Resetplayernow();
    void SetNormalmode();
    void SetCrouchmode();
    void CheckRandmomode();
    void Enableswimmode();
    void Enablegroundmode();
    /// Moves the body after the navigation agent, jumping across links.
    void Movement();
    void RotatewithAgent();
    void LookTargetnow();
    /// Throws a grenade at the aim target on a 45-degree arc.
    void Throwgrenadenow();
    /// Distance from the root to the aim target; infinity with none.
    float targetDistance() const;
    /// Draws this bot's nickname from the match controller's list.
    void Drawnickname();
    /// One frame of the attack mode (the per-frame step runs it while engaged).
    void attackStep();

private:
    void leaveHide();
    void leaveIdleFire();
    void leaveStareFire();
    void leaveThrowgrenade();
    void startFiring();
    void StopFire();
    void crouchLook();
    void standLook();
    engine::Routine jumpAcrossLink(float height, float duration);
    AIplayerCoverscript* cover() const;
    AIplayerfirescript* gun() const;

    engine::Ref<engine::GameObject> body_;
    engine::Ref<Allitemscontainer> registry_;
};

/// A uniformly drawn integer from 0 to 100 inclusive: the bots' draws.
int drawPercent();

}  // namespace kestrel
