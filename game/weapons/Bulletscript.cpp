/*
 * Moves the projectile by setting its position and then casts a ray from the new place: the player
 * loses 1 through Checkhealth, anything else gets a pooled spark turned along its surface.
 */
#include "game/weapons/Bulletscript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/player/Playercontrol.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"

namespace kestrel {

using namespace engine;

void Bulletscript::FixedUpdate() {
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * kStep);  // per step, not scaled by time
    RaycastHit hit;
    // The ray reaches 5 and a step covers 2, so the next move stays within the stretch just
    // checked.
    if (!Physics::raycast(t.position(), t.forward(), hit, kLookAhead)) return;
    if (hit.gameObject()->compareTag("Player")) {
        if (Playercontrol* player = Playercontrol::Obj) player->Checkhealth(1);
    } else if (Poolmanager* pool = Poolmanager::Obj) {
        if (GameObject* spark = pool->GetPoolobject(pool::kSurfaceImpact)) {
            spark->transform().setPositionAndRotation(hit.point, math::lookRotation(hit.normal, math::kUp));
        }
    }
    gameObject().setActive(false);
}

}  // namespace kestrel
