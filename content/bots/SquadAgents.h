#pragma once
// Squad agents: a soldier driven by the squad-AI parts, with a torso and a head that take hits
// and fall as a ragdoll. The battle places none (its roster is the mission's bots); tests and
// custom scenes place squads with this.
#include "engine/core/GameObject.h"
#include "game/bots/AIproperties.h"

namespace kestrel::content {

/// One agent of a side standing at `feet`, its teams set, ready to fight.
engine::GameObject* placeSquadAgent(const engine::Vec3& feet, Teamtype team);

}  // namespace kestrel::content
