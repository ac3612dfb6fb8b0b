/*
 * Deals the blast damage in one delayed check: the player by plain distance, bots by a sphere
 * query.
 */
#include "game/weapons/Checkexplosion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/player/Playercontrol.h"

namespace kestrel {

using namespace engine;

namespace {
constexpr const char* kCheck = "CheckPlayer";
}  // namespace

void Checkexplosion::OnEnable() {
    cancelInvoke(kCheck);
    // The delay lets Grenade place the effect and set Playerthrown after taking it from the pool,
    // before either is read.
    invoke(kCheck, kCheckDelay, [this] { CheckPlayer(); });
}

void Checkexplosion::CheckPlayer() {
    const Vec3 at = transform().position();
    if (Playercontrol* player = Playercontrol::Obj) {
        dist = math::distance(at, player->transform().position());
        if (dist < kPlayerReach && !player->Isdead) player->Checkhealth(kDamage);
    }
    for (Collider* c : Physics::overlapSphere(at, kBotReach, Physics::kAllLayers)) {
        GameObject& part = c->gameObject();
        // A bot can have several colliders in the sphere; taking just this one part keeps the
        // damage from being dealt once per collider.
        if (part.name() != "NeckHead") continue;
        auto* box = part.getComponent<AIplayerhitbox>();
        const AIplayerhealthscript* health = box ? box->_Healthscript.get() : nullptr;
        if (health && health->Health > 0) box->Applydamage(kDamage, Playerthrown, true, nullptr);
    }
    // Cleared so that the next use does not inherit the credit.
    Playerthrown = false;
}

}  // namespace kestrel
