/*
 * Turns a request to fire, IsFirenow, into paced shots. LateUpdate drops the request when the bot
 * is dead, in water or blocked, and otherwise calls Firenow at most once per sendRate. Firenow
 * spends a round and, on a high roll, runs Shootbulletsnow for the damage and then Releasebullets
 * for the tracer; the order matters because the first sets Aimplayer and the second consumes it.
 * The ray tests all write the shared hit member, so its contents last only until the next one.
 */
#include "game/bots/AIplayerfirescript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/match/Hitindicator.h"
#include "game/match/UIcontrol.h"
#include "game/player/Checkvehiclehealth.h"
#include "game/player/Playercontrol.h"
#include "game/world/Poolmanager.h"

namespace kestrel {

using namespace engine;

namespace {

GameObject* fromPool(int slot) {
    Poolmanager* pool = Poolmanager::Obj;
    return pool ? pool->GetPoolobject(slot) : nullptr;
}

}  // namespace

void AIplayerfirescript::Start() {
    if (!_AIplayermovemnetcontrolref)
        _AIplayermovemnetcontrolref = gameObject().getComponent<AIplayermovementcontroller>();
    if (!Bulleticon && UIcontrol::Obj) Bulleticon = UIcontrol::Obj->Bulleticon;
    // The magazine size is whatever count the gun starts with, and each reload restores that
    // number.
    Totalbullets = Noofbullets;
    layermaskval = layermasks::kBotFire;
    if (Bulleticon) Bulleticon->setActive(false);
    Applydamagetoplayer = 1;
    if (Muzzleflareobj && !Gunsoundsoruce) Gunsoundsoruce = Muzzleflareobj->getComponent<AudioSource>();
    if (AudioSource* sound = Gunsoundsoruce.get()) {
        sound->spatialBlend = 1.0f;
        sound->minDistance = 1.0f;
        sound->maxDistance = 3.0f;
        sound->dopplerLevel = 0.0f;
    }
    showFlash(false);
}

Transform* AIplayerfirescript::spawnPoint() const {
    const AIplayermovementcontroller* bot = _AIplayermovemnetcontrolref.get();
    return bot ? bot->Bulletspawnposition.get() : nullptr;
}

// Checkanim gates the animator flags and the impact effect on bots, but not the damage.
bool AIplayerfirescript::visible() const {
    const AIplayermovementcontroller* bot = _AIplayermovemnetcontrolref.get();
    return bot && bot->Checkanim;
}

void AIplayerfirescript::setAnimBool(const char* name, bool on) {
    const AIplayermovementcontroller* bot = _AIplayermovemnetcontrolref.get();
    if (bot && bot->Checkanim && bot->_AIplayeranim) bot->_AIplayeranim->setBool(name, on);
}

// Firenow calls this for every round, so the flash object is touched only when its state really
// changes.
void AIplayerfirescript::showFlash(bool on) {
    if (GameObject* flash = Muzzleflareobj.get(); flash && flash->activeSelf() != on) flash->setActive(on);
}

void AIplayerfirescript::Stopfire() {
    IsFirenow = false;
    setAnimBool("RifleFire", false);
}

void AIplayerfirescript::LateUpdate() {
    if (UIcontrol::IsgamePaused) return;
    AIplayermovementcontroller* bot = _AIplayermovemnetcontrolref.get();
    if (!bot) return;
    if (IsFirenow && (bot->IsDead || bot->Inwater)) {
        IsFirenow = false;
        showFlash(false);
        return;
    }
    if (!bot->IsEngaged || !IsFirenow) return;
    Transform* spawn = spawnPoint();
    if (!spawn) return;
    // A ray that meets nothing within range lets the bot keep firing. Meeting anything except a
    // hit box or the player cancels the request itself, so IsFirenow must be set again before
    // firing resumes.
    if (Physics::raycast(spawn->position(), spawn->forward(), hit, kRange, layermaskval)) {
        const GameObject& met = *hit.gameObject();
        if (!met.compareTag("HitBox") && !met.compareTag("Player")) {
            IsFirenow = false;
            showFlash(false);
            return;
        }
    }
    const float now = Time::time();
    if (now >= nextTime) {
        Firenow();
        // Adding to the old due time keeps the average rate steady: due at 5.00 and fired at 5.03,
        // the next shot is due at 5.10. After a long gap the next line restarts from the present,
        // so missed shots are not fired in a burst: due at 5.10 but fired at 9.00 gives 9.10.
        nextTime += sendRate;
        if (nextTime <= now) nextTime = now + sendRate;
    }
}

void AIplayerfirescript::Firenow() {
    // An empty magazine blocks firing until the reload call refills it, so the reload is scheduled
    // once per magazine.
    if (Noofbullets <= 0) return;
    --Noofbullets;
    setAnimBool("RifleFire", true);
    showFlash(true);
    // The round is spent whatever the roll. Only 86 and above pass, so a magazine of 20 gives
    // about three real hit tests.
    if (drawPercent() > kHitRollAbove) {
        Shootbulletsnow();
        Releasebullets();
    }
    if (Noofbullets == 0) {
        showFlash(false);
        setAnimBool("RifleReload", true);
        setAnimBool("RifleFire", false);
        invoke("Reload", kReloadSeconds, [this] {
            Noofbullets = Totalbullets;
            setAnimBool("RifleReload", false);
        });
    }
}

void AIplayerfirescript::Shootbulletsnow() {
    Transform* spawn = spawnPoint();
    if (!spawn || !Physics::raycast(spawn->position(), spawn->forward(), hit, kRange, layermaskval)) return;
    GameObject& met = *hit.gameObject();
    AIplayermovementcontroller* bot = _AIplayermovemnetcontrolref.get();
    if (met.compareTag("HitBox")) {
        if (auto* box = met.getComponent<AIplayerhitbox>()) {
            // Copied before the damage call, so the effect lands where this ray struck even if hit
            // is overwritten meanwhile.
            const Vec3 point = hit.point;
            box->Applydamage(kBotDamage, false, false, bot ? bot->_AIplayertargetscript.get() : nullptr);
            if (visible()) {
                if (GameObject* effect = fromPool(kBotImpactSlot)) {
                    hiteffect = effect;
                    effect->transform().setPosition(point);
                }
            }
        }
    } else if (met.compareTag("Player")) {
        if (GameObject* icon = Bulleticon.get()) {
            icon->setActive(true);
            if (auto* indicator = icon->getComponent<Hitindicator>()) indicator->Shotfrom(spawn->position());
        }
        Playercontrol* player = Playercontrol::Obj;
        const bool inVehicle = player && player->Isplayerinvehicle;
        // On foot the player's own layer must be struck; in a vehicle it must be the car's target
        // part, which takes 5 x 1 = 5. A hit tagged "Player" that fits neither case does no damage
        // but still shows the icon and asks for a tracer.
        if (met.layer() == layers::kPlayer && !inVehicle) {
            if (player) player->Checkhealth(Applydamagetoplayer);
        } else if (met.layer() == kVehicleTargetLayer && inVehicle) {
            if (Checkvehiclehealth* car = Checkvehiclehealth::Obj) {
                car->CheckPlayervehiclehealth(kVehicleDamageFactor * Applydamagetoplayer);
            }
            if (GameObject* effect = fromPool(kSparkSlot)) {
                hiteffect = effect;
                effect->transform().setPosition(hit.point);
            }
        }
        Aimplayer = true;
    }
}

void AIplayerfirescript::Releasebullets() {
    if (!Aimplayer) return;
    // Cleared before the pool is asked, so a request that gets no tracer is dropped rather than
    // carried over to a later shot.
    Aimplayer = false;
    AIplayermovementcontroller* bot = _AIplayermovemnetcontrolref.get();
    GameObject* tracer = fromPool(kTracerSlot);
    if (!tracer) return;
    bullet = tracer;
    Transform* spawn = spawnPoint();
    const Vec3 from =
        Muzzleflareobj ? Muzzleflareobj->transform().position() : (spawn ? spawn->position() : transform().position());
    tracer->transform().setPosition(from);
    if (spawn && bot && bot->AimTargetobj) {
        const Vec3 d = bot->AimTargetobj->position() - spawn->position();
        // Skips a target that coincides with the spawn point, since a zero vector has no direction
        // to normalize.
        if (math::length(d) > 1e-6f)
            tracer->transform().setRotation(math::lookRotation(math::normalized(d), math::kUp));
    }
    Vec3 e = tracer->transform().eulerAngles();
    // Up to one degree of yaw either way, about 0.9 units sideways at a distance of 50; the damage
    // is already settled, so this affects only the look.
    e.y += Random::range(-1.0f, 1.0f);
    tracer->transform().setEulerAngles(e);
}

// False when there is no spawn point or the ray meets nothing. Only the "HitBox" tag counts as
// clear here, so a collider tagged "Player" gives true.
bool AIplayerfirescript::CheckAnyObjectsbetweentarget() {
    Transform* spawn = spawnPoint();
    if (!spawn || !Physics::raycast(spawn->position(), spawn->forward(), hit, kObstacleRange, layermaskval))
        return false;
    return !hit.gameObject()->compareTag("HitBox");
}

}  // namespace kestrel
