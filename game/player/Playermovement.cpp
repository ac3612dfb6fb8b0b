/*
 * Walks, jumps and drops the player's character once the intro is over and no vehicle is in use.
 * Update turns the stick into a world direction through the reference object's yaw, picks a speed
 * from Playercontrol's flags and hands one combined vector to the character controller. In
 * moveDirection the vertical speed carries over between frames, while x and z are rebuilt from the
 * stick. Groundpos, Fallpos and InAirtime link the airborne branch to the landing test in the
 * grounded one.
 */
#include "game/player/Playermovement.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Virtualjoystick.h"

namespace kestrel {

using namespace engine;

void Playermovement::Awake() {
    publish();
    Noramlspeed = 8.0f;
    Combatspeed = 6.0f;
    Crouchspeed = 5.0f;
    Pronespeed = 2.0f;
}

void Playermovement::Start() {
    reference = GameObject::create("Playermovementreference");
    Groundpos = Fallpos = transform().position().y;
    if (UIcontrol* hud = UIcontrol::Obj) _Joystick = hud->Playercontroljoystickref;
    // Detached so that the minimap camera inherits no turn from a parent; Update places it
    // instead.
    if (GameObject* map = Mapcamera.get()) map->transform().setParent(nullptr);
    nextstep = 0.25f;
    Normalsounds();
}

void Playermovement::walkBlend(float h, float v, float dt) {
    Animator* anim = Playeranim.get();
    if (!anim) return;
    anim->setFloat("Horizontal", h, 0.5f, 2.0f * dt);
    anim->setFloat("Vertical", v, 0.5f, 2.0f * dt);
}

void Playermovement::Update() {
    Vec3 here = transform().position();
    // Runs ahead of the early return below, so the minimap is updated before the intro ends and in
    // a vehicle too. Only the yaw comes from the player; the camera keeps its own x and z angles.
    if (GameObject* map = Mapcamera.get()) {
        Vec3 own = map->transform().eulerAngles();
        map->transform().setPosition(Vec3(here.x, kMapcameraHeight, here.z));
        map->transform().setRotation(math::euler(own.x, transform().eulerAngles().y, own.z));
    }
    Playercontrol* player = _playercontrolref.get();
    if (!player || !player->IsIntrofinished || player->Isplayerinvehicle) return;

    float dt = Time::deltaTime();
    float now = Time::time();
    Virtualjoystick* stick = _Joystick.get();
    horizontal = stick ? stick->Horizontal() : Input::getAxis("Horizontal");
    Vertical = stick ? stick->Vertical() : Input::getAxis("Vertical");

    if (GameObject* ref = reference.get()) {
        // Yaw alone, so a camera looking down does not tilt the walking direction into the ground.
        float yaw = mycamera ? mycamera->transform().eulerAngles().y : 0.0f;
        ref->transform().setRotation(math::euler(0.0f, yaw, 0.0f));
        forward = ref->transform().forward();
        right = math::rightOf(forward);
    }

    // Stance outranks the weapon: a crouching player with the gun drawn moves at 5, not 8.
    if (player->IsCrouching) {
        speed = Crouchspeed;
    } else if (player->IsProne) {
        speed = Pronespeed;
    } else if (player->IsEquippedweapon) {
        speed = Noramlspeed;
    } else {
        speed = Combatspeed;
    }
    // Not normalised, so a half-pushed stick gives half speed: 0.5 forward with the gun drawn is 4
    // units per second.
    targetDirection = horizontal * right + Vertical * forward;

    CharacterController* body = controller.get();
    if (!body) return;
    body->setEnabled(true);
    Vec3 velocity = body->velocity();
    float h = math::length(Vec3(velocity.x, 0.0f, velocity.z));
    // Seconds per 1.5 units walked: at 6 units per second a step is due every 0.25 s. The test
    // avoids dividing by zero when standing still.
    stepinterval = h > 0.0f ? 1.5f / h : 0.0f;  // only used once h reaches 0.15
    Animator* anim = Playeranim.get();

    if (body->isGrounded()) {
        bool wantsJump = Input::getButton("Jump") || UIcontrol::CheckJump;
        if (wantsJump && now > nextjump) {
            moveDirection.y = jumpHeight;
            nextjump = now + jumpinterval;
            if (anim) anim->setTrigger("Jump");
        } else if (anim) {
            AudioSource* source = Hurtsoundsource.get();
            if (anim->getBool("jump") && source && !Jumpsounds.empty()) {
                source->clip = Jumpsounds[0];
                source->play();
            }
            anim->resetTrigger("Jump");
        }

        AudioSource* steps = myAudioSource.get();
        if (h >= 0.15f && steps && !steps->isPlaying() && now > nextstep && !footSounds.empty()) {
            nextstep = now + stepinterval;
            steps->clip = footSounds[std::size_t(Random::range(0, int(footSounds.size())))];
            steps->pitch = 0.98f + 0.1f * Random::value();
            steps->play();
        }

        if (!player->IsProne) {
            walkBlend(horizontal, Vertical, dt);
        } else if (player->IsFireing) {
            walkBlend(0.0f, 0.0f, dt);
            if (anim && !player->Isthrowinggrenade) anim->setLayerWeight(2, 1.0f);
        } else if (player->Isthrowinggrenade) {
            walkBlend(0.0f, 0.0f, dt);
        } else {
            walkBlend(horizontal, Vertical, dt);
            if (anim) anim->setLayerWeight(2, player->IsReloading || player->IsChangemodeinitialted ? 1.0f : 0.0f);
        }

        if (anim && anim->getBool("Fall")) {
            Groundpos = here.y;
            // Fallpos was noted when Fall was set: from 30 down to 18 is 12, more than
            // kLandingDrop, so Land is set; a drop of exactly 10 is not enough.
            if (std::fabs(Groundpos - Fallpos) > kLandingDrop) anim->setBool("Land", true);
            anim->setBool("Fall", false);
        }
        InAirtime = 0.0f;
    } else {
        moveDirection.y -= gravity * dt;
        nextjump = now + jumpinterval;  // a new jump needs jumpinterval seconds on the ground
        InAirtime += dt;
        // The 0.1 s delay keeps small bumps from counting as a fall, and the Fall test makes
        // Fallpos be taken once per fall.
        if (anim && !anim->isTriggerSet("Jump") && InAirtime > 0.1f && !anim->getBool("Fall")) {
            anim->setBool("Land", false);
            anim->setBool("Fall", true);
            Fallpos = here.y;
        }
    }

    moveDirection.x = targetDirection.x * speed;
    moveDirection.z = targetDirection.z * speed;
    running = false;
    bool pinned = player->IsProne && (player->IsFireing || player->Isthrowinggrenade);
    // A prone player who fires or throws skips the whole move, its vertical part included.
    if (body->enabled() && !pinned) body->move(moveDirection * dt);
    running = math::length(body->velocity()) > 2.0f;
}

}  // namespace kestrel
