/*
 * Drives a bot each frame in LateUpdate: a ground probe chooses swimming or walking, then either
 * an idle state or attackStep runs. Movement pulls a detached animated body after the navigation
 * agent on the root, while RotatewithAgent or LookTargetnow turns it. The attack modes hand over
 * to each other through the leave functions, which reset a timer, draw the next mode and then a
 * pose. AimTargetobj feeds the aiming and the distance tests, and OnLink suspends normal following
 * during a jump. Resetplayernow undoes what death changed before a pooled bot fights again.
 */
#include "game/bots/AIplayermovementcontroller.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AIplayerCoverscript.h"
#include "game/bots/AIplayercollectscript.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Sharedanimatorcontroller.h"
#include "game/match/UIcontrol.h"
#include "game/weapons/Grenade.h"
#include "game/world/CheckMapobject.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"

#include <cmath>
#include <limits>

namespace kestrel {

using namespace engine;

namespace {

constexpr float kGroundProbe = 1.0f;  // below the feet
constexpr float kFollowTurnRate = 3.0f;
constexpr float kAimRate = 10.0f;
constexpr float kBodyTurnThreshold = 10.0f;
constexpr float kDamping = 1.0f;  // seconds, for the walk blend

struct Params {
    Animator::ParamId normalmode = Animator::parameterId("Normalmode");
    Animator::ParamId crouchmode = Animator::parameterId("Crouchmode");
    Animator::ParamId inWater = Animator::parameterId("InWater");
    Animator::ParamId jump = Animator::parameterId("Jump");
    Animator::ParamId vertical = Animator::parameterId("Vertical");
    Animator::ParamId horizontal = Animator::parameterId("Horizontal");
    Animator::ParamId throwgrenade = Animator::parameterId("Throwgrenade");
};

// The ids are looked up on the first call and shared by every bot afterwards.
const Params& params() {
    static const Params p;
    return p;
}

bool visibleRenderer(const Ref<Renderer>& r) {
    const Renderer* renderer = r.get();
    return renderer && renderer->isVisible();
}

}  // namespace

// The integer range leaves out its upper bound, so there are 101 equally likely results, and a
// test such as "<= 50" passes for 51 of them.
int drawPercent() { return Random::range(0, 101); }

AIplayerCoverscript* AIplayermovementcontroller::cover() const { return _AIplayerCoverscriptref.get(); }
AIplayerfirescript* AIplayermovementcontroller::gun() const { return _AIplayerfirescript.get(); }

// References that are already set are kept; only empty ones are looked up on the root or the
// animator's skeleton.
void AIplayermovementcontroller::Start() {
    GameObject& root = gameObject();
    if (!_Agent) _Agent = root.getComponent<NavMeshAgent>();
    if (!_AIplayertargetscript) _AIplayertargetscript = root.getComponent<AIplayertargetscript>();
    if (!_AIplayerfirescript) _AIplayerfirescript = root.getComponent<AIplayerfirescript>();
    if (!_AIplayerCoverscriptref) _AIplayerCoverscriptref = root.getComponent<AIplayerCoverscript>();
    if (!_AIplayercollectorscriptref) _AIplayercollectorscriptref = root.getComponent<AIplayercollectscript>();

    Animator* anim = _AIplayeranim.get();
    if (anim) {
        body_ = &anim->gameObject();
        myTransform = &anim->transform();
        if (!Chest) Chest = anim->getBoneTransform(HumanBone::Chest);
        if (!Head) Head = anim->getBoneTransform(HumanBone::Head);
    }
    // This separate pivot remembers the smoothed chest aim between frames, so LookTargetnow
    // continues from its last aim instead of from the chest's animated pose.
    GameObject* pivot = GameObject::create(root.name() + " aim");
    Dummyobj = &pivot->transform();

    if (anim) {
        anim->setLayerWeight(0, 0.0f);
        anim->setLayerWeight(1, 1.0f);
    }
    registry_ = Allitemscontainer::Obj;
    // Detached with its world pose kept, the body no longer moves rigidly with the agent; Movement
    // makes it follow smoothly.
    if (GameObject* body = body_.get()) body->transform().setParent(nullptr, true);
    SetNormalmode();
    layerMask = layermasks::kProbes;
    _AIplaeyrhealthscript = root.getComponent<AIplayerhealthscript>();

    if (UIcontrol* hud = UIcontrol::Obj; hud && anim && hud->Runtimeanimatorcontorller) {
        if (auto* shared = hud->Runtimeanimatorcontorller->getComponent<Sharedanimatorcontroller>();
            shared && shared->makeDriver) {
            anim->poseDriver = shared->makeDriver();
        }
    }
    const int r = drawPercent();
    // Draws 1 to 49 go after the player, 49 chances in 101; 0 and 50 to 100 collect items.
    _AIplayerIdlestate = (r >= 1 && r <= 49) ? AIplayerIdlestate::SetPlayerAsTarget : AIplayerIdlestate::Collectitem;
    Drawnickname();
    // Set directly because Checkanim starts false and is first computed in LateUpdate, so the
    // standLook call inside SetNormalmode above has no effect yet.
    if (anim) anim->setBool(params().normalmode, true);
    // SetNormalmode above copied the earlier Normalspeed into Playerspeed, so Playerspeed is set
    // again here together with the two speeds it is taken from.
    Normalspeed = 6.0f;
    Crouchspeed = 3.0f;
    Playerspeed = 6.0f;
    // Without this, the first velocity in Movement would be measured from the world origin.
    if (myTransform) lastPos = myTransform->position();
}

void AIplayermovementcontroller::Drawnickname() {
    UIcontrol* hud = UIcontrol::Obj;
    // With no names to draw from, the bot keeps the name it has.
    if (!hud || hud->Allusernames.empty()) return;
    AIplayername = hud->Allusernames[std::size_t(Random::range(0, int(hud->Allusernames.size())))];
}

float AIplayermovementcontroller::targetDistance() const {
    const Transform* target = AimTargetobj.get();
    // Infinity makes every "closer than" test fail, so without a target the timed modes run out
    // their timers and no grenade is tried.
    if (!target) return std::numeric_limits<float>::infinity();
    return math::distance(transform().position(), target->position());
}

// ---- The frame ---------------------------------------------------------------------------------

void AIplayermovementcontroller::LateUpdate() {
    if (UIcontrol::IsgamePaused || IsDead) return;
    Checkanim = visibleRenderer(Myrenderer) || visibleRenderer(Myrenderer2);

    // The probe reaches 1 below the feet: the root rides the agent's base offset above the mesh,
    // and the sea's walkable surface lies just above the water, so 1 from the root ends at the
    // water's top and never meets it.
    const NavMeshAgent* agent = _Agent.get();
    const float probe = kGroundProbe + (agent ? agent->baseOffset : 0.0f);
    // When the ray hits nothing, the bot stays in its current ground or water mode.
    if (Physics::raycast(transform().position(), -transform().up(), hit, probe, layerMask)) {
        GameObject& ground = *hit.gameObject();
        if (ground.layer() == layers::kWater && !ground.compareTag("HitBox")) {
            Enableswimmode();
        } else {
            Enablegroundmode();
        }
    }

    if (!IsEngaged) {
        switch (_AIplayerIdlestate) {
            // Movement is not called here, so an idle body does not follow its agent.
            case AIplayerIdlestate::Idle: break;
            case AIplayerIdlestate::Collectitem:
                if (_AIplayercollectorscriptref) _AIplayercollectorscriptref->AICycle();
                Movement();
                RotatewithAgent();
                break;
            case AIplayerIdlestate::SetPlayerAsTarget:
                if (_AIplayercollectorscriptref) _AIplayercollectorscriptref->SetPlayerTargetAIcycle();
                Movement();
                RotatewithAgent();
                break;
            case AIplayerIdlestate::SetAIplayersAsTarget:
                if (_AIplayercollectorscriptref) _AIplayercollectorscriptref->SetAIplayerTargetAIcycle();
                Movement();
                RotatewithAgent();
                break;
        }
        return;
    }
    // Both target references are dropped together with IsEngaged, so the idle branch takes over on
    // the next frame. An engaged bot without an aim target does not pass this test and stays
    // engaged.
    if (AimTargetobj && targetDistance() > kDisengageDistance) {
        Targetaiplayerscript.reset();
        AimTargetobj.reset();
        IsEngaged = false;
        _AIplayerIdlestate = AIplayerIdlestate::SetPlayerAsTarget;
    }
    attackStep();
}

void AIplayermovementcontroller::attackStep() {
    const float dt = Time::deltaTime();
    switch (_AIplayerattacktarget) {
        case AIPlayerAttackTarget::Searchforcover:
        case AIPlayerAttackTarget::Approachplayer:
            // These two modes have no timer and no exit of their own in this function; the cover
            // script's cycle runs on every frame spent in them.
            if (AIplayerCoverscript* c = cover()) c->AICycle();
            Movement();
            LookTargetnow();
            if (!Inwater) startFiring();
            break;
        case AIPlayerAttackTarget::Hide: {
            crouchLook();
            Movement();
            StopFire();
            LookTargetnow();
            Hidetimervalue += dt;
            // Hiding ends early once the gun's check reports nothing between bot and target. A bot
            // without a gun counts as blocked and leaves by time or distance only.
            const bool clear = gun() && !gun()->CheckAnyObjectsbetweentarget();
            if (Hidetimervalue >= Hidetime || targetDistance() < kHideLeaveDistance || clear) leaveHide();
            break;
        }
        case AIPlayerAttackTarget::IdleFire:
            standLook();
            LookTargetnow();
            if (!Inwater) startFiring();
            // IdleFire and StareFire share this timer and its limit. Each resets the timer on
            // leaving and draws a new limit, which applies to whichever of the two comes next.
            Idlefiretimervalue += dt;
            if (Idlefiretimervalue >= Idlefiretime || targetDistance() < kHideLeaveDistance) leaveIdleFire();
            break;
        case AIPlayerAttackTarget::StareFire:
            LookTargetnow();
            if (!Inwater) startFiring();
            Movement();
            Idlefiretimervalue += dt;
            if (Idlefiretimervalue >= Idlefiretime || targetDistance() < kStareLeaveDistance) leaveStareFire();
            break;
        case AIPlayerAttackTarget::Throwgrenade:
            if (!Isgreandethrown && targetDistance() < kGrenadeRange) {
                Throwgrenadenow();
                // Set even when Throwgrenadenow gave up, so a stay in this mode makes a single
                // attempt. A target that starts beyond 50 can still draw that attempt if it comes
                // closer before the time is up.
                Isgreandethrown = true;
            }
            Throwgrenadetimervalue += dt;
            if (Throwgrenadetimervalue >= Throwgrenadetime) leaveThrowgrenade();
            break;
    }
}

void AIplayermovementcontroller::leaveHide() {
    Hidetimervalue = 0.0f;
    Hidetime = Random::range(1.0f, 3.0f);
    // 51 of the 101 draws move to a random cover position while firing; the other 50 stand and
    // fire on the spot.
    if (drawPercent() <= 50) {
        if (AIplayerCoverscript* c = cover()) c->GetRandomcoverpositon();
        _AIplayerattacktarget = AIPlayerAttackTarget::StareFire;
    } else {
        _AIplayerattacktarget = AIPlayerAttackTarget::IdleFire;
    }
    CheckRandmomode();
}

void AIplayermovementcontroller::leaveIdleFire() {
    Idlefiretimervalue = 0.0f;
    // The integer draw leaves out 4, so the limit becomes 2 or 3 seconds.
    Idlefiretime = float(Random::range(2, 4));
    const int r = drawPercent();
    // 51 to 100 gives StareFire and 0 to 49 a grenade, 50 chances each; only a draw of exactly 50
    // goes back to looking for cover.
    if (r >= 51) {
        if (AIplayerCoverscript* c = cover()) c->GetRandomcoverpositon();
        _AIplayerattacktarget = AIPlayerAttackTarget::StareFire;
    } else if (r == 50) {
        _AIplayerattacktarget = AIPlayerAttackTarget::Searchforcover;
    } else {
        _AIplayerattacktarget = AIPlayerAttackTarget::Throwgrenade;
    }
    CheckRandmomode();
}

void AIplayermovementcontroller::leaveStareFire() {
    Idlefiretimervalue = 0.0f;
    Idlefiretime = float(Random::range(1, 3));
    _AIplayerattacktarget = AIPlayerAttackTarget::Searchforcover;
    CheckRandmomode();
}

void AIplayermovementcontroller::leaveThrowgrenade() {
    Throwgrenadetimervalue = 0.0f;
    // Cleared on the way out so that the next stay in the mode may throw again.
    Isgreandethrown = false;
    if (drawPercent() <= 30) {
        _AIplayerattacktarget = AIPlayerAttackTarget::IdleFire;
    } else {
        if (AIplayerCoverscript* c = cover()) c->GetRandomcoverpositon();
        _AIplayerattacktarget = AIPlayerAttackTarget::StareFire;
    }
    CheckRandmomode();
}

void AIplayermovementcontroller::startFiring() {
    // This only raises the gun's flag; the shooting itself is left to the fire script.
    if (AIplayerfirescript* g = gun()) g->IsFirenow = true;
}

void AIplayermovementcontroller::StopFire() {
    if (AIplayerfirescript* g = gun()) {
        g->Stopfire();
        g->showFlash(false);
    }
}

void AIplayermovementcontroller::crouchLook() {
    // The animator is left alone while neither renderer is visible. SetCrouchmode and
    // SetNormalmode still change the speed then.
    if (!Checkanim || !_AIplayeranim) return;
    _AIplayeranim->setBool(params().normalmode, false);
    _AIplayeranim->setBool(params().crouchmode, true);
}

void AIplayermovementcontroller::standLook() {
    if (!Checkanim || !_AIplayeranim) return;
    _AIplayeranim->setBool(params().normalmode, true);
    _AIplayeranim->setBool(params().crouchmode, false);
}

// ---- Pose, speed, ground and water ------------------------------------------------------------------

void AIplayermovementcontroller::SetNormalmode() {
    standLook();
    Playerspeed = Normalspeed;
}

void AIplayermovementcontroller::SetCrouchmode() {
    crouchLook();
    Playerspeed = Crouchspeed;
}

void AIplayermovementcontroller::CheckRandmomode() {
    // 41 of the 101 draws stand up and 60 crouch. The pose also sets how fast the body closes in
    // on its agent, 6 standing and 3 crouched.
    if (drawPercent() <= 40) {
        SetNormalmode();
    } else {
        SetCrouchmode();
    }
}

void AIplayermovementcontroller::Enableswimmode() {
    Inwater = true;
    if (Animator* anim = _AIplayeranim.get()) {
        anim->setBool(params().inWater, true);
        // Layer 1 is switched off for swimming and restored by Enablegroundmode. Inwater also
        // keeps attackStep from starting fire.
        anim->setLayerWeight(1, 0.0f);
    }
}

void AIplayermovementcontroller::Enablegroundmode() {
    // LateUpdate calls this on every frame on the ground, so the normal pose is restored only on
    // the step out of water; otherwise a crouching bot would be stood up again at once.
    if (Inwater) {
        SetNormalmode();
        Inwater = false;
    }
    if (Animator* anim = _AIplayeranim.get()) {
        anim->setBool(params().inWater, false);
        anim->setLayerWeight(1, 1.0f);
    }
}

// ---- Reuse --------------------------------------------------------------------------------------------

void AIplayermovementcontroller::Resetplayernow() {
    // Both this script and the health script hold an IsDead flag, and both must be cleared: this
    // one stops LateUpdate, the other refuses damage.
    IsEngaged = false;
    IsDead = false;
    gameObject().setActive(true);
    Drawnickname();
    AIplayerhealthscript* health = _AIplaeyrhealthscript.get();
    if (health) {
        health->Ragdollstatus(true);
        health->CheckPlayeranimIskinematicfunc(true);
    }
    if (GameObject* body = body_.get()) {
        // Death attached the body to the root, so it is detached again and placed there. Resetting
        // lastPos keeps the move from the old spot from counting as velocity.
        body->transform().setParent(nullptr, true);
        body->transform().setPosition(transform().position());
        body->setActive(true);
        if (_AIplayeranim) _AIplayeranim->setEnabled(true);
        lastPos = body->transform().position();
    }
    // Death stopped the agent and took it out of the crowd; a bot back from the pool walks again.
    if (NavMeshAgent* agent = _Agent.get()) {
        agent->setEnabled(true);
        agent->setStopped(false);
    }
    // A bot that died in mid-jump may still have OnLink set, which would pin the body to the agent
    // and keep Movement from starting another jump.
    OnLink = false;
    if (auto* marker = gameObject().getComponent<CheckMapobject>()) marker->Showmarker();
    if (health) {
        health->IsDead = false;
        health->Health = health->Initialhealth;
        health->Resethealthscalevalue();
    }
    IsDead = false;
    if (_AIplayeranim) _AIplayeranim->setBool(params().normalmode, true);
    Enablegroundmode();
    // Called as well because Enablegroundmode restores the walking speed only when the bot was in
    // water, and the bot may have died crouched.
    SetNormalmode();
}

// ---- Body, links and aim ----------------------------------------------------------------------------

void AIplayermovementcontroller::Movement() {
    NavMeshAgent* agent = _Agent.get();
    Transform* body = myTransform.get();
    if (!agent || !body) return;
    const float dt = Time::deltaTime();
    // OnLink makes this run once per jump; without it a new routine would start on every frame
    // spent on the link.
    if (agent->isOnOffMeshLink() && !OnLink) {
        OnLink = true;
        startRoutine(jumpAcrossLink(kLinkJumpHeight, kLinkJumpSeconds));
        if (Checkanim && _AIplayeranim) _AIplayeranim->setBool(params().jump, true);
        body->setParent(&agent->transform(), true);
    }
    // Velocity comes from how far the body really moved since the last frame, and is skipped at
    // zero dt to avoid dividing by zero.
    if (!OnLink && dt > 0.0f) {
        returnVel = (body->position() - lastPos) / dt;
        lastPos = body->position();
    }
    const Vec3 agentPos = agent->transform().position();
    if (OnLink) {
        body->setPosition(agentPos);
        return;
    }
    // Closes a share of the gap each frame: at speed 6 and a dt of 0.02 that is 12 percent, at
    // crouch speed 3 it is 6 percent. The agent's own speed is not touched.
    body->setPosition(math::lerp(body->position(), agentPos, Playerspeed * dt));
    if (Checkanim && _AIplayeranim) {
        // Splits the velocity along the body's own axes for the walk blend, at half scale: 6 units
        // per second straight ahead aims for 3.
        _AIplayeranim->setFloat(params().vertical, math::dot(body->forward(), returnVel) * 0.5f, kDamping, dt);
        _AIplayeranim->setFloat(params().horizontal, math::dot(body->right(), returnVel) * 0.5f, kDamping, dt);
    }
}

Routine AIplayermovementcontroller::jumpAcrossLink(float height, float duration) {
    NavMeshAgent* agent = _Agent.get();
    if (!agent) co_return;
    MoveAcrossNavMeshesStarted = true;
    const OffMeshLinkData link = agent->currentOffMeshLinkData();
    startPos = agent->transform().position();
    // The link's end lies on the mesh, while the root rides baseOffset above it.
    endPos = link.endPos + math::kUp * agent->baseOffset;
    normalizedTime = 0.0f;
    while (normalizedTime < 1.0f) {
        const float t = normalizedTime;
        // A parabola that is zero at both ends and peaks at the full height halfway: with height
        // 2, t = 0.25 gives 1.5 and t = 0.5 gives 2.
        yOffset = height * 4.0f * (t - t * t);
        // References are fetched again after each wait, since the agent may have gone while the
        // routine was suspended.
        if (NavMeshAgent* a = _Agent.get()) {
            a->transform().setPosition(math::lerp(startPos, endPos, t) + math::kUp * yOffset);
        }
        normalizedTime += Time::deltaTime() / duration;
        co_await wait::nextFrame();
    }
    MoveAcrossNavMeshesStarted = false;
    // The agent carries on from the link's end; it waits there until told.
    if (NavMeshAgent* a = _Agent.get()) a->completeOffMeshLink();
    if (Transform* body = myTransform.get()) body->setParent(nullptr, true);
    if (Checkanim && _AIplayeranim) _AIplayeranim->setBool(params().jump, false);
    // OnLink stays set through this rest, so the body remains fixed to the agent and a second jump
    // cannot begin right after landing.
    co_await wait::seconds(kLinkRestSeconds);
    OnLink = false;
}

void AIplayermovementcontroller::RotatewithAgent() {
    NavMeshAgent* agent = _Agent.get();
    Transform* body = myTransform.get();
    if (!agent || !body) return;
    // The agent runs ahead of the body, so the direction towards it serves as the direction of
    // travel. Once the body has caught up there is no direction to normalize, and it keeps its
    // rotation.
    const Vec3 d = agent->transform().position() - body->position();
    if (math::length(d) <= 1e-6f) return;
    body->setRotation(
        math::lerp(body->rotation(), math::lookRotation(math::normalized(d)), kFollowTurnRate * Time::deltaTime()));
}

void AIplayermovementcontroller::LookTargetnow() {
    const Transform* target = AimTargetobj.get();
    if (!target) return;
    const Vec3 aim = target->position();
    const float dt = Time::deltaTime();
    if (Transform* spawn = Bulletspawnposition.get()) {
        const Vec3 d = aim - spawn->position();
        // The muzzle snaps straight to the target, while chest and body below turn gradually.
        if (math::length(d) > 1e-6f) spawn->setRotation(math::lookRotation(math::normalized(d), math::kUp));
    }
    if (Transform* chest = Chest.get(); chest && Dummyobj) {
        const Vec3 d = aim - chest->position();
        if (math::length(d) > 1e-6f) {
            desiredRotation = math::lookRotation(d) * math::euler(Offset);
            // Moves a share of the remaining angle each frame, 20 percent at a dt of 0.02. The
            // result is stored in the pivot as the next frame's starting point and copied to the
            // chest.
            actualRotation = math::slerp(Dummyobj->rotation(), desiredRotation, kAimRate * dt);
            Dummyobj->setRotation(actualRotation);
            chest->setRotation(actualRotation);
        }
    }
    if (Transform* body = myTransform.get()) {
        const Vec3 toTarget = aim - body->position();
        const float a = math::angle(body->forward(), toTarget);
        Vec3 facing;
        // Up to 30 degrees off, the body holds its heading and leaves the aiming to the chest.
        // Between 30 and 150 it turns to the target, and from 150 on it heads for an about-face: a
        // target at 20 causes no turn, one at 100 is faced directly.
        if (a > 30.0f && a < 150.0f) {
            facing = toTarget;
        } else if (a < 90.0f) {
            facing = body->forward();
        } else {
            facing = -body->forward();
        }
        // Dropping the height keeps the body upright when the target is above or below. A target
        // straight overhead leaves no heading, so the rotation stays.
        facing.y = 0.0f;
        if (math::length(facing) <= 1e-6f) return;
        newRotation = math::lookRotation(math::normalized(facing));
        // Differences of 10 degrees or less are ignored, which spares the body constant small
        // corrections.
        if (math::angle(body->rotation(), newRotation) > kBodyTurnThreshold) {
            body->setRotation(math::slerp(body->rotation(), newRotation, kAimRate * dt));
        }
    }
}

void AIplayermovementcontroller::Throwgrenadenow() {
    const Transform* target = AimTargetobj.get();
    AIplayerfirescript* g = gun();
    if (!target || (g && g->CheckAnyObjectsbetweentarget())) return;
    Poolmanager* pool = Poolmanager::Obj;
    GameObject* grenade = pool ? pool->GetPoolobject(pool::kHandGrenade) : nullptr;
    if (!grenade) {
        Log::debug("{}: no grenade free in the pool, no throw", AIplayername);
        return;
    }
    const Vec3 from = Grenadeholder ? Grenadeholder->position() : transform().position();
    grenade->transform().setPosition(from);
    if (Checkanim && _AIplayeranim) _AIplayeranim->setTrigger(params().throwgrenade);
    // A pooled grenade may have last been thrown by the player, so the mark is cleared for this
    // throw.
    if (auto* thrown = grenade->getComponent<Grenade>()) thrown->Thrownbyplayer = false;

    const Vec3 aim = target->position();
    const float d = math::horizontalDistance(from, aim);
    const float h = aim.y - from.y;
    const float gy = Physics::gravity().y;
    // At 45 degrees the horizontal and vertical launch speeds are equal, so gravity must account
    // for the gap between height h and distance d, which gives the flight time. With gravity -10,
    // d = 20 and h = 0 the quotient is -4, its size 4, and t is 2 seconds.
    const float t = std::sqrt(std::fabs((h - d) / (-0.5f * gy)));
    // This is the horizontal speed alone, 10 in that example. The zero test covers h equal to d,
    // where the division would fail.
    const float v = t > 0.0f ? d / t : 0.0f;
    auto* body = grenade->getComponent<Rigidbody>();
    const float mass = body ? body->mass() : 1.0f;
    // The factor, about the square root of 2, turns horizontal speed into speed along the
    // 45-degree launch: 10 becomes 14.14. Multiplying by mass makes it an impulse, so heavy and
    // light grenades leave equally fast.
    const float throwForce = v * 1.414f * mass;

    grenade->transform().lookAt(aim);
    // Tilts the grenade up from its line to the target, so that its forward axis, used for the
    // impulse below, is the launch direction.
    grenade->transform().rotate(Vec3(-45.0f, 0.0f, 0.0f));
    if (body) {
        // A pooled grenade keeps the motion of its last throw otherwise.
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
        body->addForce(grenade->transform().forward() * throwForce, ForceMode::Impulse);
    }
}

}  // namespace kestrel
