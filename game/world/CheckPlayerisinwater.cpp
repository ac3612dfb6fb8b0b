#include "game/world/CheckPlayerisinwater.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/Layers.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"

namespace kestrel {

using namespace engine;

namespace {

constexpr const char* kSwimmode = "Swimmode";

// The probe sits inside the player's own capsule: it looks past the player and what flies (the
// board, shells), as every other ground probe of a moving body does.
constexpr int kProbeMask = layermasks::kProbes;

void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}

bool shown(const Ref<GameObject>& g) {
    const GameObject* o = g.get();
    return o && o->activeSelf();
}

// A HUD widget moved under another control set; both sets cover the screen, so its place on
// screen stays as it was.
void moveUnder(GameObject* widget, const Ref<GameObject>& set) {
    GameObject* parent = set.get();
    if (widget && parent && widget->transform().parent() != &parent->transform())
        widget->transform().setParent(&parent->transform(), false);
}

void moveSharedWidgets(UIcontrol& hud, const Ref<GameObject>& into) {
    if (Virtualjoystick* stick = hud.Playercontroljoystickref.get()) moveUnder(&stick->gameObject(), into);
    moveUnder(hud.Playerhealthsetup.get(), into);
    moveUnder(hud.Hiteffect.get(), into);
}

}  // namespace

void CheckPlayerisinwater::Awake() { startRoutine(Watercheckroutine()); }

Routine CheckPlayerisinwater::Watercheckroutine() {
    // The first look waits for the next frame: at creation the player is still being put
    // together, and a query then would push its half-placed flight body into the physics world.
    co_await wait::nextFrame();
    for (;;) {
        Checkwater();
        co_await wait::seconds(kCheckInterval);
    }
}

void CheckPlayerisinwater::Checkwater() {
    Playercontrol* player = playercontrolref.get();
    if (!player) return;
    Playermovement* movement = playermovementref.get();
    if (!Physics::raycast(transform().position(), -transform().up(), hit, kProbeLength, kProbeMask)) return;
    const GameObject* ground = hit.gameObject();
    if (!ground) return;
    if (ground->layer() == layers::kWater) {
        Enteredwater(*player, movement);
    } else {
        Leftwater(*player, movement);
    }
}

void CheckPlayerisinwater::Enteredwater(Playercontrol& player, Playermovement* movement) {
    Animator* anim = player._Anim.get();
    if (anim && !anim->getBool(kSwimmode)) {
        anim->setBool(kSwimmode, true);
        if (movement) movement->Watersounds();
    }
    if (UIcontrol* hud = UIcontrol::Obj; hud && shown(hud->Playercontroset)) {
        show(hud->Playercontroset, false);
        show(hud->Playerswimcontrolset, true);
        moveSharedWidgets(*hud, hud->Playerswimcontrolset);
    }
    if (player.IsEquippedweapon) player.Unequipweaponnow();
    const CharacterController* body = movement ? movement->controller.get() : nullptr;
    const bool moving = body && math::length(body->velocity()) > kStillSpeed;
    if (ParticleSystem* splash = Watersplash.get()) {
        if (!moving) {
            splash->stop();
        } else if (!splash->isPlaying()) {
            splash->play();
        }
    }
    if (ParticleSystem* ripple = Waterripple.get(); ripple && !ripple->isPlaying()) ripple->play();
}

void CheckPlayerisinwater::Leftwater(Playercontrol& player, Playermovement* movement) {
    if (player.Isplayerinvehicle) return;
    Animator* anim = player._Anim.get();
    if (anim && anim->getBool(kSwimmode)) {
        anim->setBool(kSwimmode, false);
        Showfootcontrols();
        if (ParticleSystem* splash = Watersplash.get()) splash->stop();
        if (ParticleSystem* ripple = Waterripple.get()) ripple->stop();
        if (movement) movement->Normalsounds();
    }
    if (UIcontrol* hud = UIcontrol::Obj; hud && !shown(hud->Playercontroset)) Showfootcontrols();
}

void CheckPlayerisinwater::Showfootcontrols() {
    UIcontrol* hud = UIcontrol::Obj;
    if (!hud) return;
    show(hud->Playercontroset, true);
    show(hud->Playerswimcontrolset, false);
    moveSharedWidgets(*hud, hud->Playercontroset);
}

}  // namespace kestrel
