/*
 * Registers a cover point in the shared list, keeps its claim and probes for shelter from the
 * player. Setoccupier and Removeoccupier change the reference and the flag in one step.
 */
#include "game/bots/Coverspot.h"

#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Botdestinations.h"

namespace kestrel {

using namespace engine;

void Coverspot::Awake() {
    if (Transform* parent = transform().parent()) Cover = &parent->gameObject();
    // Needs the container to exist by now; without it the spot is not listed, and nothing here
    // retries.
    if (Allitemscontainer* registry = Allitemscontainer::Obj) registry->Allcoverpoints.emplace_back(&gameObject());
    if (auto* mesh = gameObject().getComponent<Renderer>()) mesh->setEnabled(false);
    _layermaskval = layermasks::kProbes;
}

void Coverspot::Setoccupier(AIplayermovementcontroller* occupierobj) {
    Occupier = occupierobj;
    IsOccupied = occupierobj != nullptr;
}

void Coverspot::Removeoccupier() {
    Occupier.reset();
    IsOccupied = false;
}

bool Coverspot::CheckspotiscoveredfromTarget(const Vec3& /*targetposition*/) {
    const Transform* player = Botdestinations::playerTransform();
    if (!player) return false;
    const Vec3 d = player->position() - transform().position();
    // Too close to the player to give the ray a direction, so the spot counts as unsheltered.
    if (math::length(d) <= 1e-6f) return false;
    return Physics::raycast(transform().position(), d, hit, kShelterProbe, _layermaskval);
}

}  // namespace kestrel
