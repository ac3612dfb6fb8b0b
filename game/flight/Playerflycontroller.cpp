#include "game/flight/Playerflycontroller.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/world/Tutorialscript.h"

namespace kestrel {

using namespace engine;

namespace {

void setFog(float start, float end) {
    FogSettings& fog = RenderSettings::fog();
    fog.startDistance = start;
    fog.endDistance = end;
}

AudioSource* voice() {
    Playermovement* movement = Playermovement::Obj;
    return movement ? movement->Hurtsoundsource.get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// On board

void Playerflycontroller::Start() {
    _layermask = kFlightMask;
    Playercontrol* player = Playercontrol::Obj;
    if (player) player->CheckGunsvisibility();
    if (UIcontrol* hud = UIcontrol::Obj) _Flyjoystickref = hud->FlyJoystickref;
    if (Rigidbody* board = Hoverboardobj.get()) {
        board->setKinematic(true);
        board->setUseGravity(false);
    }
    Stopcontrolnow = false;
    // A scene that starts on foot may have landed the player already: its fog stays.
    if (player && player->IsIntrofinished) return;
    setFog(kFogStart, kFlightFogEnd);
    // The countdown's end forces the jump; the HUD's jump operation takes this over when it
    // hooks the countdown itself.
    if (Trammovement* transport = Trammovement::Obj; transport && !transport->onAutodive) {
        transport->onAutodive = [] {
            if (Playerflycontroller* flight = Playerflycontroller::Obj) flight->Makeplayerjumpnow();
        };
    }
}

void Playerflycontroller::leaveTransport() {
    if (Rigidbody* body = Playerrigidbody.get()) body->setKinematic(false);
    // Otherwise the transport would keep pulling the body back to its drop point.
    if (Trammovement* transport = Trammovement::Obj) transport->Dontfollowplayernow = true;
}

void Playerflycontroller::Makeplayerjumpnow() {
    Playercontrol* player = Playercontrol::Obj;
    // Out already (the key, the button and the countdown can all ask): once is enough.
    if (player && player->IsStartintro) return;
    leaveTransport();
    if (player) player->IsStartintro = true;
    if (Playermovement* movement = Playermovement::Obj) {
        if (AudioSource* source = movement->Hurtsoundsource.get()) {
            source->clip = movement->Jumpoutsound;
            source->play();
        }
    }
    invoke("Playlaunchsound", kLaunchSoundDelay, [this] { Playlaunchsound(); });
    invoke("Playlaunchfiresound", kLaunchSoundDelay, [this] { Playlaunchfiresound(); });
}

void Playerflycontroller::Playlaunchsound() {
    AudioSource* source = voice();
    if (!source) return;
    source->clip = Playermovement::Obj->Hoverboardlaunch;
    source->play();
}

void Playerflycontroller::Playlaunchfiresound() {
    // Over the launch, which starts in the same frame: replacing it would silence it at once.
    if (AudioSource* source = voice()) source->playOneShot(Playermovement::Obj->Horverboardfire);
}

void Playerflycontroller::Update() {
    // The keyboard's jump. Read per frame: a press in a frame without a physics step still counts.
    // Not under the pause panel (time stopped): a paused player stays aboard.
    Playercontrol* player = Playercontrol::Obj;
    if (!player || player->IsStartintro || Time::timeScale() <= 0.0f) return;
    if (!Input::getKeyDown(KeyCode::LeftControl)) return;
    // The same jump as the HUD's button, so the HUD leaves the transport with the player.
    if (UIcontrol* hud = UIcontrol::Obj) {
        hud->Makeplayerjump();
    } else {
        Makeplayerjumpnow();
    }
}

// ---------------------------------------------------------------------------------------------
// Flight

bool Playerflycontroller::probe(const Vec3& origin, const Vec3& down, const Vec3& ahead, float reach) {
    return (Physics::raycast(origin, down, hit, reach, _layermask) ||
            Physics::raycast(origin, ahead, hit, reach, _layermask)) &&
           hit.gameObject();
}

void Playerflycontroller::FixedUpdate() {
    if (Stopcontrolnow) {
        Rigidbody* body = _playerrigidbody.get();
        if (!body) return;
        const Transform& t = body->transform();
        if (probe(t.position(), -t.up(), t.forward(), kLandingReach)) Enableplayernow();
        return;
    }
    Playercontrol* player = Playercontrol::Obj;
    if (player && player->IsStartintro) fly(Time::deltaTime());
}

void Playerflycontroller::fly(float dt) {
    if (Virtualjoystick* stick = _Flyjoystickref.get()) {
        Ver = stick->Vertical();
        Hor = stick->Horizontal();
    } else {
        Ver = Input::getAxis("Vertical");
        Hor = Input::getAxis("Horizontal");
    }
    Ver = math::clamp(Ver, -1.0f, 1.0f);
    Hor = math::clamp(Hor, -1.0f, 1.0f);

    // Diving widens the view; level flight brings it back to 60.
    if (Camera* camera = _maincameraobj.get()) {
        camera->fieldOfView = math::clamp(math::lerp(camera->fieldOfView, Ver * 30.0f + 60.0f, dt), 60.0f, 100.0f);
    }
    Animator* anim = _playeranim.get();
    Transform& heading = anim ? anim->transform() : transform();
    if (Rigidbody* body = _playerrigidbody.get()) body->setVelocity(heading.forward() * body->mass() * kSpeedPerMass);
    // Pitch from the stick, bank for show; the heading is the follow camera's to turn.
    Rot = Vec3(Ver * kLevelDive + kLevelDive, heading.eulerAngles().y, Hor * -kMaxBank);
    heading.setRotation(math::slerp(heading.rotation(), math::euler(Rot), 2.0f * dt));

    const Transform& self = transform();
    if (probe(self.position(), -self.up(), self.forward(), kProbeReach)) Makeforcezero();
}

void Playerflycontroller::Makeforcezero() {
    Stopcontrolnow = true;
    if (Rigidbody* body = _playerrigidbody.get()) {
        body->setDrag(0.0f);
        body->setMass(kApproachMass);
        // Nothing steers it from here: it drops along its last course.
        body->setUseGravity(true);
    }
    if (Animator* anim = _playeranim.get()) anim->setTrigger("Backflipnow");
    if (GameObject* board = Hoverboard.get()) board->transform().setParent(nullptr, true);
    if (Rigidbody* board = Hoverboardobj.get()) {
        Transform& t = board->transform();
        const Vec3 e = t.eulerAngles();
        t.setEulerAngles(Vec3(e.x - kBoardKick, e.y, e.z));
        board->setKinematic(false);
        board->setUseGravity(true);
        // Carried, it turned with the player; let go, it keeps its course.
        board->setAngularVelocity(math::kZero);
    }
    if (Hoverboardscript* script = _hoverboardscriptref.get()) script->Movenow = true;
}

// ---------------------------------------------------------------------------------------------
// Landing

void Playerflycontroller::Enableplayernow() {
    if (CharacterController* feet = _charactercontrollerref.get()) feet->setEnabled(true);
    if (Rigidbody* body = _playerrigidbody.get()) GameObject::destroy(body);
    if (CapsuleCollider* capsule = _capsulecolliderref.get()) GameObject::destroy(capsule);
    // A board still under the feet (a start on foot) has no use any more.
    if (GameObject* board = Hoverboard.get(); board && board->transform().isChildOf(transform())) {
        board->setActive(false);
    }
    Playercontrol* player = Playercontrol::Obj;
    if (player) {
        if (Animator* anim = player->_Anim.get()) {
            Transform& body = anim->transform();
            body.setEulerAngles(Vec3(0.0f, body.eulerAngles().y, 0.0f));
        }
        player->IsIntrofinished = true;
        player->OnEnableMe();
    }
    setEnabled(false);
    if (Camera* camera = _maincameraobj.get()) camera->farClipPlane = kLandedFarClip;
    // Landed: the bots may now choose the player.
    if (AIplayertargetscript* tracker = playerTracker()) tracker->Addplayertoallenemieslist();
    if (Trammovement* transport = Trammovement::Obj) transport->Dontfollowplayernow = true;
    if (UIcontrol* hud = UIcontrol::Obj) {
        if (GameObject* fly = hud->Playerflycontrols.get()) fly->setActive(false);
        if (GameObject* onFoot = hud->Playercontroset.get()) onFoot->setActive(true);
        if (Tutorialscript* tutorial = Tutorialscript::Obj) {
            if (GameObject* help = tutorial->Combatcontrolset.get()) help->setActive(true);
            tutorial->Showjoystickhelp();
        }
    }
    setFog(kFogStart, kLandedFogEnd);
}

void Playerflycontroller::OnAnimatorIK(int /*layerIndex*/) {
    Playercontrol* player = Playercontrol::Obj;
    Animator* anim = _playeranim.get();
    if (!anim || !player || !player->IsStartintro || Stopcontrolnow) return;
    const std::pair<AvatarIKGoal, GameObject*> feet[] = {{AvatarIKGoal::LeftFoot, Leftfoot.get()},
                                                         {AvatarIKGoal::RightFoot, Rightfoot.get()}};
    for (const auto& [goal, anchor] : feet) {
        if (!anchor) continue;
        anim->setIKPositionWeight(goal, 1.0f);
        anim->setIKRotationWeight(goal, 1.0f);
        anim->setIKPosition(goal, anchor->transform().position());
        anim->setIKRotation(goal, anchor->transform().rotation());
    }
}

}  // namespace kestrel
