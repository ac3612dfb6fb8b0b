// The game's rules where a squad agent meets the rest of the battle: its projectiles from the
// shared pool and what they do on a hit, the walk to pickups, the cover points, and what its
// death does to the match.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/Layers.h"
#include "game/bots/AIproperties.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Nearestitem.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Checkvehiclehealth.h"
#include "game/player/Playercontrol.h"
#include "game/world/Poolmanager.h"

namespace kestrel {

using namespace engine;
namespace squad = sdk::squad;

namespace {

// Null means either no pool or no object handed out for the slot; callers test for it and go
// without the projectile or effect.
GameObject* fromPool(int slot) {
    Poolmanager* pool = Poolmanager::Obj;
    return pool ? pool->GetPoolobject(slot) : nullptr;
}

void placeFromPool(int slot, const Vec3& at, const Quat& rotation) {
    if (GameObject* effect = fromPool(slot)) effect->transform().setPositionAndRotation(at, rotation);
}

// Back to the pool: hidden and put at the world's origin.
void returnToPool(squad::AgentProjectile& projectile) {
    projectile.gameObject().setActive(false);
    projectile.transform().setPosition(Vec3(0.0f));
}

}  // namespace

void AIproperties::Projectilehit(squad::AgentProjectile& projectile, const RaycastHit& hit) {
    // The struck collider's own object is preferred, because the tag, layer and hit box are all
    // read from this one object and not from its parents.
    const Transform* where = hit.collider ? &hit.collider->transform() : hit.transform();
    if (!where) return;
    GameObject& target = where->gameObject();
    // The player and the car are settled by tag first and return, so the squad hit box rules below
    // apply to agents only.
    if (target.compareTag("Player")) {
        // One point a hit, whatever the agent's weapon.
        if (Playercontrol* player = Playercontrol::Obj) player->Checkhealth(1);
        return;
    }
    if (target.compareTag("Playercar")) {
        if (Checkvehiclehealth* car = Checkvehiclehealth::Obj) car->CheckPlayervehiclehealth(1);
        return;
    }
    auto* box = target.getComponent<squad::HitBox>();
    // Head boxes carry their own tag but are hit boxes all the same.
    if (!box || !(target.compareTag(projectile.hitTag) || target.compareTag("Head"))) return;
    // Agents of the AI side do not hurt each other.
    if (box->IsAITeam && projectile.IsAITeamFired) return;
    const Vec3 along = projectile.transform().forward();
    // Decides the second argument of ApplyDamage and the effect. A box on the agent body layer
    // gets a fixed 5; any other box needs a rigid body and gets three times its mass, so a mass of
    // 2 gives 6. A box with neither takes no damage and shows no impact.
    if (target.layer() == layers::kAgentBody) {
        box->ApplyDamage(projectile.damage, 5.0f, along, false);
        projectile.Ishitabot = true;
        placeFromPool(kAgentFleshImpact, hit.point, math::kIdentity);
    } else if (const Rigidbody* body = target.getComponent<Rigidbody>()) {
        box->ApplyDamage(projectile.damage, 3.0f * body->mass(), along, false);
        projectile.Ishitabot = false;
        placeFromPool(kAgentSurfaceImpact, hit.point, math::kIdentity);
    }
}

void AIproperties::Fireprojectile(squad::AgentGun& gun, const Vec3& at, const Quat& rotation) {
    // The slot was chosen from the bullet type in Awake.
    GameObject* projectile = fromPool(gun.Bullettypevalue);
    if (!projectile) return;  // none free: this one is skipped
    projectile->transform().setPositionAndRotation(at, rotation);
    // Reached only when a projectile was obtained, so a skipped shot does not switch the muzzle
    // effect on.
    if (GameObject* effects = Guneffects.get()) effects->setActive(true);
    auto* flight = projectile->getComponent<squad::AgentProjectile>();
    // A pooled object gains the component on its first use and keeps it, so later shots find it
    // instead of adding a second one.
    if (!flight) flight = projectile->addComponent<squad::AgentProjectile>();
    // Pooled projectiles still hold the values of their last shot, perhaps from an agent of the
    // other side, so damage and side are written anew each time.
    flight->damage = gun.Applydamagevalue;
    flight->IsAITeamFired = gun.IsAITeam;
    // Captures nothing and calls a static method, so a projectile already in flight does not
    // depend on the agent that fired it still being there.
    flight->onHit = [](squad::AgentProjectile& p, const RaycastHit& hit) { Projectilehit(p, hit); };
    flight->onFinished = returnToPool;
    // Last, once position, damage, side and callbacks are in place.
    flight->launch();
}

void AIproperties::Agentkilled(squad::AgentHealth& health) {
    // Counted before the wave test below, which has to see this kill: the tenth AI-side kill makes
    // the count 10 and passes the test at once. Deaths on the player's side leave the count alone.
    if (health.CheckIsAIteam) ++UIcontrol::Noofenemieskilled;
    Disablemapicon();
    if (GameObject* particle = Botdeadparticle.get()) particle->setActive(true);
    DisablePlayerIcon();
    // The agent is off the match's list and its particle is on before the package's death runs.
    // After this call only shared state is used, so nothing below relies on what is left of the
    // agent.
    health.die();
    // Every tenth elimination (and the first death before any) brings another wave.
    if (UIcontrol::Noofenemieskilled % 10 == 0) {
        if (Trammovement* transport = Trammovement::Obj) transport->Createplayersagain();
    }
}

// Attaches the game's rules to whichever squad parts were found. The hooks run later, during play,
// so they read pool and registry at the moment of the call and not now.
void AIproperties::Wiresquadhooks() {
    if (squad::AgentGun* gun = Gunref.get()) {
        gun->pauseBetweenBurstBullets = 0.75f;
        // A starting value; SetTeamsNow replaces it with the damage worked out from health.
        gun->Applydamagevalue = 5.0f;
        if (squad::AimRotator* aim = Aimrotatorref.get()) gun->bulletSpawnPoint = aim->bulletSpawnPoint;
        gun->spawnProjectile = [this](squad::AgentGun& g, const Vec3& at, const Quat& rotation) {
            Fireprojectile(g, at, rotation);
        };
        gun->onShot = [](squad::AgentGun& g) {
            // Read at each shot, so a gun without a spawn point shows its flash at its own
            // transform.
            const Transform& muzzle = g.bulletSpawnPoint ? *g.bulletSpawnPoint : g.transform();
            if (GameObject* flash = fromPool(kAgentMuzzleFlash)) {
                flash->transform().setPositionAndRotation(muzzle.position(), muzzle.rotation());
                // Parented after being placed, so the flash moves along with the muzzle while it
                // shows.
                flash->transform().setParent(const_cast<Transform*>(&muzzle), true);
            }
        };
    }
    if (squad::AgentHealth* health = Healthref.get()) {
        // The flag is ignored: a kill takes the same path whether or not it came from a shot.
        health->onKilled = [this](squad::AgentHealth& h, bool /*Isshot*/) { Agentkilled(h); };
    }
    if (squad::BehaviourController* behaviour = Behaviourref.get()) {
        Nearestitem* memory = gameObject().getComponent<Nearestitem>();
        // An existing component is reused, so that an agent set up with one in the scene does not
        // get a second.
        if (!memory) memory = gameObject().addComponent<Nearestitem>();
        // Holds a reference and fetches the component on each call, since the hook may be asked
        // after the component is gone. No component and no item both give an empty result, which
        // means there is nothing to walk to.
        behaviour->nearItemChoice = [memory = Ref<Nearestitem>(memory)](const Vec3& origin) -> std::optional<Vec3> {
            Nearestitem* m = memory.get();
            GameObject* item = m ? m->GetNearestitem(origin) : nullptr;
            if (!item) return std::nullopt;
            return item->transform().position();
        };
    }
    if (squad::CoverFinder* cover = Coverfinderref.get()) {
        // Builds the list afresh on each call, so cover points added or removed during the match
        // are taken into account. Entries whose object is gone are left out, and without a
        // registry the list is empty.
        cover->coverPoints = [] {
            std::vector<Vec3> points;
            if (const Allitemscontainer* registry = Allitemscontainer::Obj) {
                for (const Ref<GameObject>& c : registry->Allcoverpoints) {
                    if (const GameObject* point = c.get()) points.push_back(point->transform().position());
                }
            }
            return points;
        };
    }
}

}  // namespace kestrel
