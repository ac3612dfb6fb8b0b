/*
 * Turns each due fire request into one ray from the aim object and decides everything else from
 * what that ray meets. Call_Fire paces the requests, Firenow casts the ray, deals the damage,
 * places the effects and keeps the counts, and Ejectshell follows later as a routine of its own.
 * FiredBullets and Isreloading tie shooting to the reload: a full count hands over to
 * Playercontrol and blocks shots until MagazineFill is called. Start has to run before the first
 * shot for impact effects to appear, since it fetches the pool.
 */
#include "game/weapons/WeaponManger.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/match/Hitmarker.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"
#include "game/world/Tutorialscript.h"
#include "sdk/squad/AgentHealth.h"
#include "sdk/squad/HitBox.h"

#include <string>

namespace kestrel {

using namespace engine;

namespace {

constexpr float kAgentHitForce = 10.0f;

void setShown(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}

}  // namespace

void WeaponManger::Awake() { myScript = this; }

void WeaponManger::OnDestroy() {
    // When another gun has published itself in the meantime, its entry is left alone.
    if (myScript == this) myScript = nullptr;
}

void WeaponManger::Start() {
    Is_Sniper = true;  // every gun zooms through its scope picture
    _Poolmanagerobj = Poolmanager::Obj;
    if (Playercontrol* player = Playercontrol::Obj) {
        player->Issnipergun = Is_Sniper;
        player->SetPlayeranim();
        if (UIcontrol* hud = UIcontrol::Obj) {
            // A scope index outside the picture list leaves the sprite as it is.
            if (Image* scope = hud->Sniperscope.get();
                scope && Scopeindexvalue >= 0 && std::size_t(Scopeindexvalue) < hud->Allsniperscopes.size()) {
                scope->sprite = hud->Allsniperscopes[std::size_t(Scopeindexvalue)];
            }
        }
    }
    showFlashes(false);
    _Playermovementref = Playermovement::Obj;
    layerMask = layermasks::kPlayerFire;
}

void WeaponManger::showFlashes(bool on) {
    setShown(Muzzleflareobj, on);
    setShown(Muzzleflareobjwhenzoom, on);
}

void WeaponManger::Call_Fire() {
    float now = Time::time();
    if (now < nextTime) return;
    Firenow();
    // Adds to the due time, not to the current time, so a late frame does not lower the rate: due
    // at 1.00 and called at 1.03 with a sendRate of 0.1, the next shot is due at 1.10, not 1.13.
    nextTime += sendRate;
    // Due at 1.00 but called at 5.00, the sum 1.10 already lies in the past, so the next shot is
    // set to 5.10; without this, a shot would go off on every call until the due time caught up.
    if (now >= nextTime) nextTime = now + sendRate;  // idle for a while: no catching up
}

void WeaponManger::placeEffect(int entry, const Vec3& point, const Quat& rotation) {
    Poolmanager* pool = _Poolmanagerobj.get();
    // Without a pool, or with no free object for the entry, the shot simply goes without this
    // effect.
    GameObject* effect = pool ? pool->GetPoolobject(entry) : nullptr;
    if (effect) effect->transform().setPositionAndRotation(point, rotation);
}

void WeaponManger::Firenow() {
    // Calls during a reload still raise this count but fire nothing; MagazineFill sets it back to
    // 0.
    ++FiredBullets;
    if (Isreloading) return;
    ++Shotsfired;
    showFlashes(true);
    Ismuzzleflareshown = true;

    // Without an aim object the shot runs along the gun's own forward.
    GameObject* aim = Camerobj ? Camerobj.get() : &gameObject();
    Vec3 origin = aim->transform().position();
    Vec3 direction = aim->transform().forward();
    if (Physics::raycast(origin, direction, hit, kRange, int(layerMask))) {
        GameObject* target = hit.gameObject();
        bool hitBox = target->compareTag("HitBox") || target->compareTag("Head");
        if (hitBox) {
            // Only a hit that hurts a living combatant counts: a dead bot's ragdoll still has
            // its boxes, and a dead agent's health below 0 goes on falling.
            bool damaged = false;
            if (auto* agentBox = target->getComponent<sdk::squad::HitBox>()) {
                const sdk::squad::AgentHealth* agent = agentBox->healthComponent.get();
                // Health is read before the damage is applied, so the shot that kills still counts
                // as a hit.
                damaged = agent && agent->health > 0.0f;
                agentBox->ApplyDamage(float(Applydamagevalue), kAgentHitForce, direction, true);
            }
            if (auto* botBox = target->getComponent<AIplayerhitbox>()) {
                // The call stands left of the || so that it runs even when damaged is already
                // true.
                damaged = botBox->Applydamage(Applydamagevalue, true, false, playerTracker()) || damaged;
            }
            // The bot's head-and-neck box and the squad agents' "Head" boxes count as head shots.
            const bool head = target->name() == "NeckHead" || target->compareTag("Head");
            if (damaged && head) ++UIcontrol::Noofheadshots;
            if (damaged) ++Shotshit;
            if (Hitmarker* marker = Hitmarker::Obj; marker && damaged) marker->Showhit();
            placeEffect(pool::kFleshImpact, hit.point, math::kIdentity);
        }
        Quat alongNormal = math::fromToRotation(math::kUp, hit.normal);
        // The vehicle layer wins over the tag; a tagged target on another layer gives -1 and gets
        // neither impact nor bullet hole here.
        int surface = target->layer() == layers::kVehicle
                          ? pool::kMetalImpact
                          : (target->compareTag("Untagged") ? pool::kSurfaceImpact : -1);
        if (surface >= 0) {
            placeEffect(surface, hit.point, alongNormal);
            placeEffect(pool::kBulletHole, hit.point, alongNormal);
        }
        if (!hitBox && target->compareTag("Targetboard")) {
            Rigidbody* board = hit.rigidbody ? hit.rigidbody : target->getComponent<Rigidbody>();
            // Kinematic doubles as the mark of a board still standing: switching it off lets the
            // impulse move the board and keeps later hits on it from being counted again.
            if (board && board->isKinematic()) {
                board->setKinematic(false);
                board->addForce(direction * kBoardPush, ForceMode::Impulse);
                ++Tutorialscript::Targetboardcount;
                if (Tutorialscript* tutorial = Tutorialscript::Obj) {
                    if (Text* label = tutorial->Showtargetboardtext.get())
                        label->text =
                            std::to_string(Tutorialscript::Targetboardcount) + "/" + std::to_string(kBoardsToTopple);
                    // Only the third board, and only while the tutorial is at step 2, moves it on
                    // to step 3.
                    if (Tutorialscript::Targetboardcount == kBoardsToTopple && tutorial->count == 2) {
                        tutorial->count = 3;
                        tutorial->ShowZoominbuttonhelp();
                    }
                }
            }
        }
    }

    if (AudioSource* source = fireAudioSource.get(); source && fireSound) {
        source->clip = fireSound;
        // Random pitch between about 0.98 and 1.08, so repeated shots do not sound identical.
        source->pitch = 0.98f + Random::value() * 0.1f;
        source->play();
    }
    if (Playercontrol* player = Playercontrol::Obj) player->SetCamShootanimnow();
    // With a MagazineSize of 30, the 30th shot is still fired in full before the reload starts.
    if (FiredBullets >= MagazineSize) {
        if (Playercontrol* player = Playercontrol::Obj) player->Reloadnow();
        Stopfire();
        Isreloading = true;
        showFlashes(false);
    }
    startRoutine(Ejectshell(kShellDelay));
}

void WeaponManger::Stopfire() {
    Ismuzzleflareshown = false;
    Is_ReadyToFire = true;
    showFlashes(false);
}

void WeaponManger::MagazineFill() {
    Isreloading = false;
    FiredBullets = 0;
}

Routine WeaponManger::Ejectshell(float delay) {
    // The shell point is looked up after the wait, because it may be gone by then.
    co_await wait::seconds(delay);
    GameObject* point = shellPos.get();
    if (!point || !shell) co_return;
    Vec3 at = point->transform().position();
    Quat turn = point->transform().rotation();
    // Drops references to casings destroyed elsewhere, so they do not count towards the limit and
    // the search below can dereference every entry.
    std::erase_if(Bulletshells, [](const Ref<GameObject>& s) { return !s; });
    GameObject* casing = nullptr;
    if (Bulletshells.size() < std::size_t(kMaxShells)) {
        casing = Resources::instantiate(*shell, at, turn);
        Bulletshells.emplace_back(casing);
    } else {
        for (Ref<GameObject>& s : Bulletshells) {
            // A casing is free for reuse once something has switched it off.
            if (!s->activeSelf()) {
                casing = s.get();
                break;
            }
        }
        if (!casing) co_return;  // all ten still in the air
        if (auto* body = casing->getComponent<Rigidbody>()) {
            // A reused casing still carries the motion of its last flight, which would add to the
            // new push.
            body->setVelocity(math::kZero);
            body->setAngularVelocity(math::kZero);
        }
        casing->setActive(true);
        casing->transform().setPositionAndRotation(at, turn);
    }
    auto* body = casing->getComponent<Rigidbody>();
    if (!body) co_return;
    float v = 0.0f;
    if (Playermovement* movement = _Playermovementref.get(); movement && movement->controller)
        v = math::length(movement->controller->velocity());
    Transform& from = point->transform();
    // Standing still, the casing gets a push of 25 to the left. On the move the push grows with
    // speed and gains a backward part: at speed 4 it is 100 back and 100 left.
    if (v == 0.0f) {
        body->addForce(from.right() * -kShellPush, ForceMode::Force);
    } else {
        body->addForce(from.forward() * -kShellPush * v, ForceMode::Force);
        body->addForce(from.right() * -kShellPush * v, ForceMode::Force);
    }
}

}  // namespace kestrel
