/*
 * Drives a released board by setting its velocity in each physics step, then probes ahead and
 * below with two short rays. The first hit stays in `hit`, where crash() reads the contact point
 * for its effect.
 */
#include "game/flight/Hoverboardscript.h"

#include "engine/physics/Physics.h"
#include "game/world/PoolEntries.h"
#include "game/world/Poolmanager.h"

namespace kestrel {

using namespace engine;

void Hoverboardscript::FixedUpdate() {
    if (!Movenow) return;
    if (Rigidbody* body = Hoverboardobj.get()) {
        const Transform& course = Boarddirobj ? Boarddirobj->transform() : body->transform();
        // Set afresh each step, so gravity and drag never build up: a mass of 2 flies at 120 units
        // a second.
        body->setVelocity(course.forward() * body->mass() * kSpeedPerMass);
    }
    const Transform& board = Hoverboard ? Hoverboard->transform() : transform();
    if (Physics::raycast(board.position(), board.forward(), hit, kCrashReach, _layermask) ||
        Physics::raycast(board.position(), -board.up(), hit, kCrashReach, _layermask)) {
        crash();
    }
}

void Hoverboardscript::crash() {
    // Done flying, whatever happens next: a board left unseen must not fly or fall on for ever.
    Movenow = false;
    if (Rigidbody* body = Hoverboardobj.get()) body->setKinematic(true);
    if (GameObject* model = Hoverboard.get()) model->setActive(false);
    // Without a pool the board still stops, hidden and kinematic.
    Poolmanager* pool = Poolmanager::Obj;
    if (!pool) return;
    if (GameObject* effect = pool->GetPoolobject(pool::kBoardCrash)) effect->transform().setPosition(hit.point);
    gameObject().setActive(false);
}

}  // namespace kestrel
