#include "content/world/Pool.h"

#include "content/world/Effects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Layers.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/weapons/Grenade.h"
#include "game/world/Disableit.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"

#include <string>

namespace kestrel::content {

using namespace engine;

namespace {


struct Template {
    int entry;
    const char* path;
    float hideAfter;  // seconds an effect shows before it goes back to the pool
    int maximum;
};

// Entries the game takes by number; the rest stay empty (requests return none).
constexpr Template kTemplates[] = {
    {pool::kFleshImpact, "Effects/Fleshimpact", 0.5f, 20},
    {pool::kSurfaceImpact, "Effects/Surfaceimpact", 0.5f, 20},
    {pool::kMetalImpact, "Effects/Metalimpact", 0.5f, 10},
    {pool::kBulletHole, "Effects/Bullethole", 4.0f, 30},
    {pool::kBotTracer, "Effects/Bottracer", 2.0f, 30},
    {pool::kExplosion, "Effects/Explosion", 2.0f, 10},
    {pool::kBoardCrash, "Effects/Boardcrash", 2.0f, 10},
    {pool::kHandGrenade, "Weapons/Handgrenade", 3.5f, 30},
};

}  // namespace

void registerPoolPrefabs() {
    for (const Template& t : kTemplates) {
        float hide = t.hideAfter;
        bool grenade = t.entry == pool::kHandGrenade;
        bool tracer = t.entry == pool::kBotTracer;
        const char* path = t.path;
        Resources::registerPrefab(t.path, [hide, grenade, tracer, path](GameObject& root) {
            if (grenade) {
                root.setLayer(layers::kThrown);
                root.addComponent<SphereCollider>(0.08f);
                root.addComponent<Rigidbody>()->setMass(1.0f);
                root.addComponent<Grenade>();
            } else {
                root.setLayer(layers::kIgnoreRaycast);  // effects are never met by queries
                if (tracer) root.addComponent<AIplayerbulletscript>();
                effects::addPoolLook(root, path);  // after the mover, so a trail follows this frame's step
            }
            // A grenade's own fuse takes this over once grenades explode.
            root.addComponent<Disableit>()->Timedelay = hide;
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
}

}  // namespace kestrel::content
