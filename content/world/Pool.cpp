#include "content/world/Pool.h"

#include "content/world/Effects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/weapons/Grenade.h"
#include "game/world/Disableit.h"
#include "game/world/Poolmanager.h"

#include <string>

namespace kestrel::content {

using namespace engine;

namespace {

constexpr int kIgnoreRaycastLayer = 2;  // effects are never met by queries
constexpr int kThrownLayer = 11;

struct Template {
    int entry;
    const char* path;
    float hideAfter;  // seconds an effect shows before it goes back to the pool
    int maximum;
};

// Entries the game takes by number; the rest stay empty (requests return none).
constexpr Template kTemplates[] = {
    {0, "Effects/Fleshimpact", 0.5f, 20},  {1, "Effects/Surfaceimpact", 0.5f, 20},
    {2, "Effects/Metalimpact", 0.5f, 10},  {4, "Effects/Bullethole", 4.0f, 30},
    {5, "Effects/Bottracer", 2.0f, 30},    {15, "Effects/Explosion", 2.0f, 10},
    {16, "Effects/Boardcrash", 2.0f, 10},  {18, "Weapons/Handgrenade", 3.5f, 30},
};
constexpr int kEntries = 19;

}  // namespace

void registerPoolPrefabs() {
    for (const Template& t : kTemplates) {
        float hide = t.hideAfter;
        bool grenade = t.entry == 18;
        bool tracer = t.entry == 5;
        const char* path = t.path;
        Resources::registerPrefab(t.path, [hide, grenade, tracer, path](GameObject& root) {
            if (grenade) {
                root.setLayer(kThrownLayer);
                root.addComponent<SphereCollider>(0.08f);
                root.addComponent<Rigidbody>()->setMass(1.0f);
                root.addComponent<Grenade>();
            } else {
                root.setLayer(kIgnoreRaycastLayer);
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
    pool->Allbulletobjects.resize(kEntries);
    for (const Template& t : kTemplates) {
        Poolmanager::TypeofBullets& entry = pool->Allbulletobjects[std::size_t(t.entry)];
        entry.Objecttoinstantiate = Resources::load(t.path);
        entry.Maximumvalue = t.maximum;
        if (!entry.Objecttoinstantiate) Log::error("Pool entry {}: no template at '{}'", t.entry, t.path);
    }
}

}  // namespace kestrel::content
