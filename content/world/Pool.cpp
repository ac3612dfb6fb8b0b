#include "content/world/Pool.h"

#include "content/world/Effects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/Layers.h"
#include "game/bots/AIplayerbulletscript.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIproperties.h"
#include "game/weapons/Checkexplosion.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/Grenade.h"
#include "game/world/Disableit.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"
#include "sdk/squad/AgentProjectile.h"

#include <string>

namespace kestrel::content {

using namespace engine;

namespace {

struct Template {
    int entry;
    const char* path;
    float hideAfter;  // seconds an effect shows before it goes back to the pool (not grenades)
    int maximum;
};

// An olive egg with a grey lever and pin ring on top, about the size of a fist; one mesh for every
// grenade (one instanced draw).
MeshPtr grenadeMesh() {
    static const MeshPtr mesh = [] {
        const Vec4 olive{0.30f, 0.36f, 0.18f, 1.0f}, steel{0.55f, 0.56f, 0.58f, 1.0f};
        MeshBuilder b;
        b.addSphere(0.06f, olive, math::trs(Vec3(0.0f), math::kIdentity, Vec3(1.0f, 1.3f, 1.0f)), 10, 6);
        b.addCylinder(0.022f, 0.03f, steel, math::trs(Vec3(0.0f, 0.085f, 0.0f), math::kIdentity, Vec3(1.0f)), 8);
        b.addBox(Vec3(0.016f, 0.09f, 0.012f), steel,
                 math::trs(Vec3(0.03f, 0.055f, 0.0f), math::euler(0.0f, 0.0f, -12.0f), Vec3(1.0f)));
        return b.build();
    }();
    return mesh;
}

// Entries the game takes by number; the rest stay empty (requests return none).
constexpr Template kTemplates[] = {
    {pool::kFleshImpact, "Effects/Fleshimpact", 0.5f, 20}, {pool::kSurfaceImpact, "Effects/Surfaceimpact", 0.5f, 20},
    {pool::kMetalImpact, "Effects/Metalimpact", 0.5f, 10}, {pool::kBulletHole, "Effects/Bullethole", 4.0f, 30},
    {pool::kBotTracer, "Effects/Bottracer", 2.0f, 30},     {pool::kExplosion, "Effects/Explosion", 2.0f, 10},
    {pool::kBoardCrash, "Effects/Boardcrash", 2.0f, 10},   {pool::kHandGrenade, "Weapons/Handgrenade", 0.0f, 30},
};

}  // namespace

// The squad agents' entries: a rifle projectile (their default weapon), the muzzle flash and the
// two impacts, with the looks of the bots' tracer and of the impacts.
struct AgentTemplate {
    int entry;
    const char* path;
    const char* look;
    float hideAfter;  // 0: the projectile, which finishes itself
    int maximum;
};
constexpr AgentTemplate kAgentTemplates[] = {
    {3, "Weapons/Agentbullet", "Effects/Bottracer", 0.0f, 40},
    {AIproperties::kAgentMuzzleFlash, "Effects/Agentmuzzleflash", "Effects/Surfaceimpact", 0.1f, 20},
    {AIproperties::kAgentSurfaceImpact, "Effects/Agentsurfaceimpact", "Effects/Surfaceimpact", 0.5f, 20},
    {AIproperties::kAgentFleshImpact, "Effects/Agentfleshimpact", "Effects/Fleshimpact", 0.5f, 20},
};

void registerAgentPoolPrefabs() {
    for (const AgentTemplate& t : kAgentTemplates) {
        Resources::registerPrefab(t.path, [t](GameObject& root) {
            root.setLayer(layers::kIgnoreRaycast);
            if (t.hideAfter <= 0.0f) root.addComponent<sdk::squad::AgentProjectile>();
            effects::addPoolLook(root, t.look);
            if (t.hideAfter > 0.0f) root.addComponent<Disableit>()->Timedelay = t.hideAfter;
        });
    }
}

void registerPoolPrefabs() {
    registerAgentPoolPrefabs();
    for (const Template& t : kTemplates) {
        float hide = t.hideAfter;
        bool grenade = t.entry == pool::kHandGrenade;
        bool tracer = t.entry == pool::kBotTracer;
        bool explosion = t.entry == pool::kExplosion;
        const char* path = t.path;
        Resources::registerPrefab(t.path, [hide, grenade, tracer, explosion, path](GameObject& root) {
            if (grenade) {
                // Its own fuse sends it back to the pool.
                root.setLayer(layers::kThrown);
                root.addComponent<SphereCollider>(0.08f);
                root.addComponent<Rigidbody>()->setMass(1.0f);
                root.addComponent<Grenade>();
                root.addComponent<MeshRenderer>()->setMesh(grenadeMesh());
                return;
            }
            root.setLayer(layers::kIgnoreRaycast);  // effects are never met by queries
            if (tracer) root.addComponent<AIplayerbulletscript>();
            effects::addPoolLook(root, path);  // after the mover, so a trail follows this frame's step
            if (explosion) {
                root.addComponent<Checkexplosion>();
                root.addComponent<DestroyAfter>()->destroyAfter = hide;
            } else {
                root.addComponent<Disableit>()->Timedelay = hide;
            }
        });
    }
}

void buildPool() {
    GameObject* g = GameObject::create("Poolmanager");
    auto* pool = g->addComponent<Poolmanager>();
    pool->Allbulletobjects.resize(pool::kEntries);
    for (const Template& t : kTemplates) {
        Poolmanager::TypeofBullets& entry = pool->Allbulletobjects[std::size_t(t.entry)];
        entry.Objecttoinstantiate = Resources::load(t.path);
        entry.Maximumvalue = t.maximum;
        if (!entry.Objecttoinstantiate) Log::error("Pool entry {}: no template at '{}'", t.entry, t.path);
    }
    for (const AgentTemplate& t : kAgentTemplates) {
        Poolmanager::TypeofBullets& entry = pool->Allbulletobjects[std::size_t(t.entry)];
        entry.Objecttoinstantiate = Resources::load(t.path);
        entry.Maximumvalue = t.maximum;
    }
}

}  // namespace kestrel::content
