/*
 * Runs the player on foot: stance, drawing and holstering, firing, zoom, reload, grenades, health,
 * and the aiming of chest, head and camera. Actions set flags and Animator parameters, delayed
 * calls and routines finish the longer ones, and Update and LateUpdate act on the result. A gun
 * can fire only while IsEquippedweapon, which changes at once, and Isreadytofire, which changes
 * after the transition, are both true. Stance and zoom write the same camera offsets, which
 * LateUpdate eases towards. OnEnableMe must run before chest and head can aim, since it finds the
 * bones and creates Dummyobj.
 */
#include "game/player/Playercontrol.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/flight/Camfollow.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playermovement.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/WeaponManger.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"

namespace kestrel {

using namespace engine;

namespace {

// An index below zero or past the end gives null, which show() ignores, so callers can pass the
// selected gun without checking it.
GameObject* at(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)].get() : nullptr;
}

void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and landing

void Playercontrol::Awake() {
    publish();
    if (Camfollow* rig = _Camfollowref.get()) {
        // Starts the camera rig on the player's own heading, so the view doesn't begin turned away
        // from the body.
        if (GameObject* root = Mainpalyerobj.get()) rig->roty = root->transform().eulerAngles().y;
    }
    setLayer(1, 0.0f);
    setLayer(2, 0.0f);
    setLayer(3, 0.0f);
}

void Playercontrol::OnEnableMe() {
    if (Animator* anim = _Anim.get()) {
        Chest = anim->getBoneTransform(HumanBone::Spine);
        head = anim->getBoneTransform(HumanBone::Head);
    }
    CheckGunsvisibility();
    setLayer(1, 1.0f);
    setLayer(2, 1.0f);
    setLayer(3, 1.0f);
    Idlenow();
    int w = Upgradepage::Gunindexvalue;
    if (GameObject* gun = at(Allguns, w)) {
        // A gun was found, so the index is not negative; only the upper end of the damage table,
        // which may be shorter than the gun list, needs a test.
        if (auto* weapon = gun->getComponent<WeaponManger>(); weapon && w < int(Weapondamagevalues.size())) {
            weapon->Applydamagevalue = Weapondamagevalues[std::size_t(w)];
            Gundamagevalue = Weapondamagevalues[std::size_t(w)];
        }
    }
    // Back to zero because no gun is drawn yet. Layer 3 keeps the full weight given above.
    setLayer(1, 0.0f);
    setLayer(2, 0.0f);
    // Holds the eased aim rotation from frame to frame; chestAim does nothing without it.
    Dummyobj = GameObject::create("Dummyobj");
}

void Playercontrol::CheckGunsvisibility() {
    Weaponselectedbyuser = Upgradepage::Gunindexvalue;
    // Everything is hidden first, so a changed selection leaves no earlier gun showing. The chosen
    // gun then appears on the back, and its copy in the hands waits for Equipgunroutine.
    for (auto* list : {&Allguns, &Gunsatspine, &Gunsinhands}) {
        for (Ref<GameObject>& g : *list) show(g.get(), false);
    }
    show(at(Allguns, Weaponselectedbyuser), true);
    show(at(Gunsatspine, Weaponselectedbyuser), true);
}

void Playercontrol::setLayer(int layer, float weight) {
    if (Animator* anim = _Anim.get()) anim->setLayerWeight(layer, weight);
}

// ---------------------------------------------------------------------------------------------
// Stances

void Playercontrol::setStance(const char* trigger, int state, bool rememberPrevious) {
    Animator* anim = _Anim.get();
    if (anim) {
        anim->setTrigger(trigger);
        anim->setBool("Isprone", state == Prone);
        anim->setBool("Idlemode", state == Normal);
        anim->setBool("Crouchmode", state == Crouch);
        anim->setBool("Pronemode", state == Prone);
    }
    // A ready gun is posed by layer 2 when prone and by layer 1 otherwise, so a stance change has
    // to swap the weights. Without a ready gun, going prone just clears layer 1.
    if (state == Prone) {
        setLayer(1, 0.0f);
        if (Isreadytofire) setLayer(2, 1.0f);
    } else if (Isreadytofire) {
        setLayer(1, 1.0f);
        setLayer(2, 0.0f);
    }
    // Camera height is 4 standing, 3 crouched and 2 prone. The copy in Previouscamyoffset lets
    // zoom lower the camera and later restore the stance's own height.
    Previouscamyoffset = state == Normal ? 4.0f : (state == Crouch ? 3.0f : 2.0f);
    Camyoffsetval = Previouscamyoffset;
    // Must come before Currentplayerstate is overwritten: going from crouched to prone remembers
    // crouched.
    if (rememberPrevious) Previousplayerstate = Currentplayerstate;
    Currentplayerstate = state;
    IsIdle = state == Normal;
    IsCrouching = state == Crouch;
    IsProne = state == Prone;
}

void Playercontrol::Idlenow() { setStance("Idle", Normal, false); }
void Playercontrol::Crouchnow() { setStance("Crouch", Crouch, true); }
void Playercontrol::Pronenow() { setStance("Prone", Prone, true); }

void Playercontrol::CheckIdlefunc() {
    if (Previousplayerstate == Prone) {
        Pronenow();
    } else if (Previousplayerstate == Crouch) {
        Crouchnow();
    } else {
        Idlenow();
    }
    // Cleared after the switch, because Crouchnow and Pronenow have just stored a previous stance
    // of their own. A second call therefore ends in the idle stance.
    Previousplayerstate = Normal;
}

void Playercontrol::CheckCrouch() { IsCrouching ? Idlenow() : Crouchnow(); }
void Playercontrol::CheckProne() { IsProne ? Idlenow() : Pronenow(); }

// ---------------------------------------------------------------------------------------------
// Weapon mode

void Playercontrol::Changemodenow() {
    // Two locks guard the switch: Rotationroutine releases the first when the transition ends, and
    // Update releases the second after kModeChangeLock. Both must be open, or two transitions
    // could overlap and fight over the same layers and guns.
    if (IsChangemodeinitialted || Restrictcheckmode) return;
    IsChangemodeinitialted = true;
    Restrictcheckmode = true;
    if (IsEquippedweapon) {
        Unequipweaponnow();
    } else {
        Equipweaponnow();
    }
}

void Playercontrol::Equipweaponnow() {
    IsEquippedweapon = true;
    if (Animator* anim = _Anim.get()) {
        anim->setBool("Equipped", true);
        anim->setBool("Showequipanim", true);
        anim->setBool("Showunequipanim", false);
        anim->setTrigger("Showequiptrigger");
        anim->setBool("Statechanged", true);
    }
    // The two routines run side by side: one handles layer weights and readiness, the other moves
    // the gun from back to hands.
    startRoutine(Rotationroutine(1));
    startRoutine(Equipgunroutine());
}

void Playercontrol::Unequipweaponnow() {
    // Zoom has to end here, since Zoombuttonclicked ignores presses without an equipped gun and
    // the player could not leave it afterwards.
    if (IsZoom) {
        IsZoom = false;
        Checkscopeimagestatus();
    }
    IsEquippedweapon = false;
    if (Animator* anim = _Anim.get()) {
        anim->setBool("Equipped", false);
        anim->setBool("Showequipanim", false);
        anim->setBool("Showunequipanim", true);
        anim->setTrigger("Showunequiptrigger");
        anim->setBool("Statechanged", true);
    }
    startRoutine(Rotationroutine(0));
    startRoutine(Unequipgunroutine());
}

Routine Playercontrol::Rotationroutine(int status) {
    setLayer(0, 1.0f);
    // Set before the wait, so LateUpdate switches to the other way of aiming as the transition
    // begins, not when it ends.
    Checkrotationsnow = status == 1;
    setLayer(1, IsProne ? 0.0f : 1.0f);
    setLayer(2, IsProne ? 1.0f : 0.0f);
    co_await wait::seconds(kModeTransition);
    setLayer(0, 1.0f);
    // Drawn: standing or crouched keep the weapon pose (layer 1); lying down the crawl decides.
    setLayer(1, status == 1 && !IsProne ? 1.0f : 0.0f);
    setLayer(2, 0.0f);
    // Changes only after the wait. Until then a gun being drawn can't fire, and OnAnimatorIK can
    // tell that one is still being put away.
    Isreadytofire = status == 1;
    if (Animator* anim = _Anim.get()) anim->setBool("Statechanged", false);
    IsChangemodeinitialted = false;
}

void Playercontrol::showGun(const std::vector<Ref<GameObject>>& list, bool on) {
    show(at(list, Weaponselectedbyuser), on);
}

Routine Playercontrol::Equipgunroutine() {
    showGun(Gunsatspine, true);
    showGun(Gunsinhands, false);
    // The gun stays on the back for the first half second of the draw, then both copies swap in
    // the same step so that just one is visible.
    co_await wait::seconds(0.5f);
    showGun(Gunsinhands, true);
    showGun(Gunsatspine, false);
}

Routine Playercontrol::Unequipgunroutine() {
    showGun(Gunsinhands, true);
    showGun(Gunsatspine, false);
    // Putting away takes longer than drawing: the copy in the hands stays for 1.2 s before the one
    // on the back replaces it.
    co_await wait::seconds(1.2f);
    showGun(Gunsatspine, true);
    showGun(Gunsinhands, false);
}

// ---------------------------------------------------------------------------------------------
// Firing, zoom, reload

void Playercontrol::Firenow() {
    // Repeated presses are ignored until Stopfire, so holding the button asks for at most one
    // draw.
    if (IsFireing) return;
    IsFireing = true;
    if (!IsEquippedweapon) Changemodenow();  // the first press draws the gun
}

void Playercontrol::Stopfire() {
    if (!IsFireing) return;
    IsFireing = false;
    if (WeaponManger* weapon = WeaponManger::myScript) weapon->Stopfire();
}

void Playercontrol::CheckIsfiring() {
    // Puts a ready gun away; with no gun ready it does nothing, so it never draws one.
    if (Isreadytofire) Changemodenow();
}

void Playercontrol::Firebulletsnow() {
    // Both weapon flags are needed: during a draw the gun is equipped but not ready, and during a
    // holster it is still ready but no longer equipped.
    if (IsReloading || !IsEquippedweapon || !Isreadytofire) return;
    if (Animator* anim = _Anim.get()) anim->setTrigger("Fire");
    if (WeaponManger* weapon = WeaponManger::myScript) weapon->Call_Fire();
}

void Playercontrol::SetCamShootanimnow() {
    Camfollow* rig = _Camfollowref.get();
    Animator* shake = rig ? rig->Cameranimator.get() : nullptr;
    if (!shake) return;
    shake->setBool("IsFiring", true);
    shake->setBool("Ismoving", false);
}

void Playercontrol::SetIdlecamanim() {
    Camfollow* rig = _Camfollowref.get();
    Animator* shake = rig ? rig->Cameranimator.get() : nullptr;
    if (!shake) return;
    shake->setBool("IsFiring", false);
    Playermovement* movement = _playermovementref.get();
    bool moving = movement && (movement->horizontal != 0.0f || movement->Vertical != 0.0f);
    // The moving shake plays only while zoomed; walking unzoomed leaves the camera animation idle.
    shake->setBool("Ismoving", IsZoom && moving);
}

void Playercontrol::SetPlayeranim() {
    if (Animator* anim = _Anim.get()) anim->setBool("IsSniper", Issnipergun);
}

void Playercontrol::Zoombuttonclicked() {
    if (!IsEquippedweapon) return;
    IsZoom = !IsZoom;
    Checkscopeimagestatus();
}

void Playercontrol::Checkscopeimagestatus() {
    UIcontrol* hud = UIcontrol::Obj;
    if (!hud) return;
    // Crosshair and scope both go off first, and the branches below bring back what applies. This
    // leaves neither on screen during the short delay before the zoom view appears.
    if (Image* crosshair = hud->Crosshair.get()) crosshair->gameObject().setActive(false);
    if (Image* scope = hud->Sniperscope.get()) scope->gameObject().setActive(false);
    if (IsZoom) {
        Camzoffsetval = 2.0f;
        Camxoffsetval = 0.5f;
        camspeedval = 15.0f;
        // Half a unit below the stance's height: 3.5 when standing, 1.5 when prone.
        Camyoffsetval = Previouscamyoffset - 0.5f;
        // Any pending call is dropped first, so toggling quickly leaves one delayed switch, timed
        // from the last press.
        cancelInvoke("Applyzoommask");
        invoke("Applyzoommask", 0.25f, [this] { Applyzoommask(); });
    } else {
        Camzoffsetval = -1.0f;
        Camxoffsetval = 0.7f;
        camspeedval = 2.0f;
        Camyoffsetval = Previouscamyoffset;
        // A zoom undone within 0.25 s must not put the scope up afterwards.
        cancelInvoke("Applyzoommask");
        show(at(Allassaultgunszoom, Weaponselectedbyuser), false);
        if (Image* crosshair = hud->Crosshair.get()) crosshair->gameObject().setActive(true);
        // The normal mask returns at once, unlike the zoom mask, which waits for Applyzoommask.
        if (Camfollow* rig = _Camfollowref.get(); rig && rig->_cameraobj) rig->_cameraobj->cullingMask = Normalcammask;
    }
}

void Playercontrol::Applyzoommask() {
    UIcontrol* hud = UIcontrol::Obj;
    // A sniper gun zooms through the scope image on the HUD, any other through its own zoom model.
    if (Issnipergun) {
        if (hud && hud->Sniperscope) hud->Sniperscope->gameObject().setActive(true);
    } else {
        show(at(Allassaultgunszoom, Weaponselectedbyuser), true);
    }
    if (Camfollow* rig = _Camfollowref.get(); rig && rig->_cameraobj) rig->_cameraobj->cullingMask = Zoomcameramask;
}

void Playercontrol::Reloadnow() {
    if (Animator* anim = _Anim.get()) {
        // Clears fire triggers still waiting in the Animator, so that a shot animation doesn't
        // play after the reload.
        anim->resetTrigger("Crouchfire");
        anim->resetTrigger("Idlefire");
        anim->setTrigger("Reload");
    }
    IsReloading = true;
    // Saved before zoom is cleared, so Refillmagazine can return the player to the view used
    // before reloading.
    Savezoomstatus = IsZoom;
    IsZoom = false;
    Checkscopeimagestatus();
    invoke("Refillmagazine", kReloadTime, [this] { Refillmagazine(); });
}

void Playercontrol::Refillmagazine() {
    if (WeaponManger* weapon = WeaponManger::myScript) weapon->MagazineFill();
    // Firing stays blocked until this point; with the button still held, Update shoots again on
    // its next pass.
    IsReloading = false;
    IsZoom = Savezoomstatus;
    Checkscopeimagestatus();
}

// ---------------------------------------------------------------------------------------------
// Grenades

void Playercontrol::Throwgrenade() {
    // One throw at a time: the flag stays set until Throwgrenadenow runs, and OnAnimatorIK leaves
    // the hands to the animation meanwhile.
    if (Isthrowinggrenade || !IsEquippedweapon) return;
    Isfiremoderestricted = true;
    Isthrowinggrenade = true;
    Fireactivatetimeval = 0.0f;
    cancelInvoke("Throwgrenadenow");
    if (IsProne) {
        setLayer(2, 1.0f);
        // The fire lock outlasts the release: prone, the grenade leaves after 2 s and firing
        // returns after 3.5 s; otherwise after 0.5 s and 1 s.
        Fireactivatetimervalue = 3.5f;
        invoke("Throwgrenadenow", 2.0f, [this] { Throwgrenadenow(); });
    } else {
        Fireactivatetimervalue = 1.0f;
        invoke("Throwgrenadenow", 0.5f, [this] { Throwgrenadenow(); });
    }
    if (Animator* anim = _Anim.get()) anim->setTrigger("Idlethrowgrenade");
    if (IsZoom) {
        IsZoom = !IsZoom;
        Checkscopeimagestatus();
    }
}

void Playercontrol::Throwgrenadenow() {
    // An empty (or missing) pool ends the throw too, so later throws, prone crawling and hand
    // placement are not left waiting for a grenade that never came.
    Isthrowinggrenade = false;
    GameObject* grenade = Poolmanager::Obj ? Poolmanager::Obj->GetPoolobject(pool::kHandGrenade) : nullptr;
    if (!grenade) {
        Log::debug("No grenade free in the pool: nothing is thrown");
        return;
    }
    Grenadeobj = grenade;
    if (GameObject* hand = Granadepos.get()) grenade->transform().setPosition(hand->transform().position());
    if (auto* component = grenade->getComponent<Grenade>()) component->Thrownbyplayer = true;
    if (auto* body = grenade->getComponent<Rigidbody>()) {
        Vec3 aim = math::kForward;
        if (Camfollow* rig = _Camfollowref.get(); rig && rig->_cameraobj) aim = rig->_cameraobj->transform().forward();
        // Multiplying by the mass cancels it out: an impulse of mass times kGrenadeSpeed adds
        // exactly that speed, whatever the grenade weighs.
        body->addForce(aim * body->mass() * kGrenadeSpeed, ForceMode::Impulse);
    }
    if (UIcontrol* hud = UIcontrol::Obj) {
        // Counted only once a grenade has really left the pool, so an empty pool costs the player
        // nothing.
        --hud->Totalgrenadescollected;
        hud->UpdateGrandesnow();
    }
}

// ---------------------------------------------------------------------------------------------
// Health and camera

void Playercontrol::Checkhealth(int damage) {
    // Hits after death are dropped, so the level-fail screen is asked for once.
    if (UIcontrol::IsgamePaused || Isdead) return;
    Health -= float(damage);
    if (Health <= 0.0f) {
        Isdead = true;
        if (UIcontrol* hud = UIcontrol::Obj) hud->ShowLevelFail();
    }
    if (Playermovement* movement = _playermovementref.get()) {
        AudioSource* source = movement->Hurtsoundsource.get();
        // A hurt sound already playing is left to finish, so rapid hits don't keep restarting it.
        if (source && !source->isPlaying() && !movement->Hurtsounds.empty()) {
            source->clip = movement->Hurtsounds[std::size_t(Random::range(0, int(movement->Hurtsounds.size())))];
            source->play();
        }
    }
    if (UIcontrol* hud = UIcontrol::Obj) hud->CheckHealth();
}

void Playercontrol::Disablecamera() {
    if (Camfollow* rig = _Camfollowref.get(); rig && rig->_cameraobj) rig->_cameraobj->setEnabled(false);
}

void Playercontrol::Enablecamera() {
    if (Camfollow* rig = _Camfollowref.get(); rig && rig->_cameraobj) rig->_cameraobj->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Per frame

void Playercontrol::Update() {
    // The timers below stand still during the intro and while driving, so a lock set before
    // boarding runs on after getting out.
    if (!IsIntrofinished || Isplayerinvehicle) return;
    float dt = Time::deltaTime();
    if (Restrictcheckmode) {
        tempvalue += dt;
        if (tempvalue >= kModeChangeLock) {
            Restrictcheckmode = false;
            tempvalue = 0.0f;
        }
    }
    if (Isfiremoderestricted) {
        Fireactivatetimeval += dt;
        if (Fireactivatetimeval > Fireactivatetimervalue) {
            Isfiremoderestricted = false;
            Fireactivatetimeval = 0.0f;
        }
    }
    Camera* camera = nullptr;
    if (Camfollow* rig = _Camfollowref.get()) camera = rig->_cameraobj.get();
    // Without a ready gun the view eases back to 60 degrees, and the firing and shake code below
    // is skipped.
    if (!Isreadytofire) {
        if (camera) camera->fieldOfView = math::lerp(camera->fieldOfView, 60.0f, 5.0f * dt);
        return;
    }
    float target = IsShooting ? Shootingfieldofview : 60.0f;
    // Zoom wins over the shooting view, so firing while zoomed keeps the gun's own field of view.
    if (IsZoom && WeaponManger::myScript) target = WeaponManger::myScript->Fieldofviewvalue;
    if (camera) camera->fieldOfView = math::lerp(camera->fieldOfView, target, 5.0f * dt);

    // Asks for a shot on every frame the button is held.
    if (IsFireing && !Isfiremoderestricted) {
        Firebulletsnow();
        if (!IsReloading) {
            SetCamShootanimnow();
        } else {
            SetIdlecamanim();
        }
        IsShooting = true;
        timeval = Time::time();
        // Every frame of firing moves the end of the hold forward, so the shooting view lasts
        // kShootingHold beyond the last one.
        Maxtimeval = Time::time() + kShootingHold;
    } else {
        SetIdlecamanim();
    }
    // A timeval of zero marks that no hold is running.
    if (IsShooting && timeval != 0.0f) {
        timeval += dt;
        if (timeval > Maxtimeval) {
            timeval = 0.0f;
            IsShooting = false;
        }
    }
}

void Playercontrol::chestAim(float dt) {
    Transform* chest = Chest.get();
    GameObject* target = Target.get();
    GameObject* dummy = Dummyobj.get();
    if (!chest || !target || !dummy) return;
    // The offset is applied after the look rotation, so it turns the chest in its own aimed axes,
    // not in world axes.
    Quat q = math::lookRotation(target->transform().position() - chest->position()) * math::euler(offset);
    Quat r = dummy->transform().rotation();
    // Easing starts from the rotation kept in the dummy, last frame's result, and not from the
    // bone's present pose. A frame of 0.02 s covers a fifth of the remaining turn.
    Quat s = math::slerp(r, q, 10.0f * dt);
    dummy->transform().setRotation(s);
    chest->setRotation(s);
}

void Playercontrol::headAim(float y, float z, float dt) {
    // The offset eases even when the bone or target is absent, and slowly: a frame of 0.02 s
    // covers 2% of what is left.
    Headoffset.y = math::lerp(Headoffset.y, y, dt);
    Headoffset.z = math::lerp(Headoffset.z, z, dt);
    Transform* bone = head.get();
    GameObject* target = Target.get();
    if (!bone || !target) return;
    bone->lookAt(target->transform().position());
    // Has to follow lookAt, which sets the whole rotation and would wipe out an offset applied
    // earlier.
    bone->setRotation(bone->rotation() * math::euler(Headoffset));
}

void Playercontrol::LateUpdate() {
    if (!IsIntrofinished || Isplayerinvehicle) return;
    float dt = Time::deltaTime();
    if (!Checkrotationsnow) {
        if (IsCrouching) {
            chestAim(dt);
            headAim(Headrotationyvalue, Headrotationzvalue, dt);
        } else if (IsProne) {
            GameObject* dummy = Dummyobj.get();
            GameObject* target = Target.get();
            Transform* chest = Chest.get();
            if (dummy && target && chest) {
                Quat look = math::lookRotation(target->transform().position() - chest->position());
                // Prone turns only the dummy and leaves the bones to the animation. The dummy
                // keeps following the target, so chestAim later starts near the right direction.
                dummy->transform().setRotation(math::lerp(dummy->transform().rotation(), look, 5.0f * dt));
            }
        } else {
            headAim(IdleHeadrotationYvalue, IdleHeadrotationZvalue, dt);
        }
    } else {
        // Lying down, the chest keeps its animated pose and only the head follows the target.
        if (IsEquippedweapon && !IsProne) chestAim(dt);
        headAim(Headrotationyvalue, Headrotationzvalue, dt);
    }
    if (GameObject* follow = Cameratarget.get()) {
        Transform& t = follow->transform();
        // Stance and zoom changes reach the camera here. A frame of 0.02 s covers 4% of the way at
        // the normal speed of 2 and 30% at the zoom speed of 15.
        t.setLocalPosition(
            math::lerp(t.localPosition(), Vec3(Camxoffsetval, Camyoffsetval, Camzoffsetval), camspeedval * dt));
    }
}

void Playercontrol::OnAnimatorIK(int /*layerIndex*/) {
    if (!IsIntrofinished || Isthrowinggrenade) return;
    Animator* anim = _Anim.get();
    if (!anim) return;
    // Pulls a hand fully onto a target's position; a missing target leaves that hand to the
    // animation.
    auto reach = [anim](AvatarIKGoal goal, GameObject* target) {
        if (!target) return;
        anim->setIKPositionWeight(goal, 1.0f);
        anim->setIKRotationWeight(goal, 1.0f);
        anim->setIKPosition(goal, target->transform().position());
    };
    if (!IsEquippedweapon) {
        if (Isreadytofire) return;  // an unequip is still running
        if (IsProne) {
            reach(AvatarIKGoal::LeftHand, Unequippedlefthandpos.get());
            reach(AvatarIKGoal::RightHand, Unequippedrighthandpos.get());
        } else if (IsCrouching) {
            reach(AvatarIKGoal::LeftHand, UnequippedCrouchlefthandpos.get());
            reach(AvatarIKGoal::RightHand, UnequippedCrouchrighthandpos.get());
        }
    } else if (IsProne && !IsReloading) {
        // Prone with a drawn gun, only the left hand is placed, and it takes the target's rotation
        // as well. A reload releases it so its animation can move the hand.
        if (GameObject* hand = Lefthandobj.get()) {
            reach(AvatarIKGoal::LeftHand, hand);
            anim->setIKRotation(AvatarIKGoal::LeftHand, hand->transform().rotation());
        }
    }
}

}  // namespace kestrel
