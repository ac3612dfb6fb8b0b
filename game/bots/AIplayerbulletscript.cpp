/*
 * Moves the tracer, then probes ahead from its new position; the first thing met ends the flight
 * by deactivating the object.
 */
#include "game/bots/AIplayerbulletscript.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"

namespace kestrel {

using namespace engine;

void AIplayerbulletscript::LateUpdate() {
    if (Time::deltaUs() <= 0) return;  // stopped time (the pause panel): no frame of flight
    Transform& t = transform();
    // The step is per frame and not scaled by elapsed time, so only the check above holds the
    // tracer still during a pause.
    t.setPosition(t.position() + t.forward() * kStep);
    if (!Physics::raycast(t.position(), t.forward(), hit, kProbe, Physics::kAllLayers)) return;
    if (hit.gameObject()->compareTag("Untagged")) {
        if (Poolmanager* pool = Poolmanager::Obj) {
            if (GameObject* spark = pool->GetPoolobject(pool::kSurfaceImpact)) {
                hiteffect = spark;
                spark->transform().setPositionAndRotation(hit.point, math::fromToRotation(math::kUp, hit.normal));
            }
        }
    }
    gameObject().setActive(false);
}

}  // namespace kestrel
