#pragma once
// The battle's shared registry: pickups, cover points, every registered combatant (bots, the
// landed player, the driven car) and the car's station markers. Owners add and remove their own
// entries; users test that the registry exists first.
#include "engine/core/GameObject.h"
#include "game/OneInstance.h"

#include <vector>

namespace kestrel {

class AIplayermovementcontroller;

class Allitemscontainer : public OneInstance<Allitemscontainer> {
public:
    std::vector<engine::Ref<engine::GameObject>> Allitems;
    std::vector<engine::Ref<engine::GameObject>> Allcoverpoints;
    /// Each entry carries an AIplayertargetscript.
    std::vector<engine::Ref<engine::GameObject>> Allenemies;
    std::vector<engine::Ref<engine::GameObject>> Allvehiclestationpositions;

    void Awake() override { publish(); }

    /// A bot is dying: the bots it was attacking stop fighting it, and it leaves Allenemies.
    void RemoveMeasTarget(AIplayermovementcontroller& dying);

    /// Removes every entry that is this object.
    static void removeFrom(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject& object);
};

}  // namespace kestrel
