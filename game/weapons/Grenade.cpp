#include "game/weapons/Grenade.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/Checkexplosion.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"

namespace kestrel {

using namespace engine;

void Grenade::OnEnable() {
    countdown = delay;
    hasExploded = false;
    armedFrame_ = Time::frameCount();
}

void Grenade::Update() {
    if (Time::frameCount() == armedFrame_) return;
    countdown -= Time::deltaTime();
    if (countdown <= 0.0f && !hasExploded) {
        hasExploded = true;
        Explode();
    }
}

void Grenade::Explode() {
    const Vec3 at = transform().position();
    Expolsionobj.reset();
    if (Poolmanager* pool = Poolmanager::Obj) {
        if (GameObject* effect = pool->GetPoolobject(pool::kExplosion)) {
            Expolsionobj = effect;
            effect->transform().setPosition(at);
            if (auto* check = effect->getComponent<Checkexplosion>()) check->Playerthrown = Thrownbyplayer;
        } else {
            Log::debug("Grenade: no explosion effect free, the blast hurts nobody");
        }
    }
    // Each collider of a body takes its own push, as the blast meets each of them. The grenade's
    // own body is left out: it goes back to the pool at rest, with no force left over.
    Rigidbody* own = gameObject().getComponent<Rigidbody>();
    for (Collider* c : Physics::overlapSphere(at, radius, Physics::kAllLayers)) {
        Rigidbody* body = c->attachedRigidbody();
        if (body && body != own) body->addExplosionForce(force, at, radius, kUpwardsModifier, ForceMode::Force);
    }
    gameObject().setActive(false);
    if (own) {
        own->setVelocity(Vec3(0.0f));
        own->setAngularVelocity(Vec3(0.0f));
    }
    Thrownbyplayer = false;
}

}  // namespace kestrel
