/*
 * Takes objects out of the registry's lists and, when a bot dies, first uses the attackers list on
 * each tracker to find the bots it was attacking and end their fights.
 */
#include "game/bots/Allitemscontainer.h"

#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"

#include <algorithm>

namespace kestrel {

using namespace engine;

void Allitemscontainer::removeFrom(std::vector<Ref<GameObject>>& list, const GameObject& object) {
    std::erase_if(list, [&](const Ref<GameObject>& r) { return r.get() == &object; });
}

void Allitemscontainer::RemoveMeasTarget(AIplayermovementcontroller& dying) {
    AIplayertargetscript* own = dying._AIplayertargetscript.get();
    const Ref<AIplayermovementcontroller> dyingRef(&dying);
    // Removetarget never touches the list, so walking it by index is safe.
    for (std::size_t i = 0; i < Allenemies.size(); ++i) {
        GameObject* entry = Allenemies[i].get();
        if (!entry) continue;
        auto* tracker = entry->getComponent<AIplayertargetscript>();
        // The player's tracker is passed over, having no bot fight to end, and so is the dying
        // bot's own.
        if (!tracker || tracker->Isplayer || tracker == own) continue;
        auto& attackers = tracker->_Alloccupiedplayers;
        auto it = std::find(attackers.begin(), attackers.end(), dyingRef);
        if (it == attackers.end()) continue;
        attackers.erase(it);
        tracker->Removetarget();
    }
    // Done after the walk, because erasing during it would shift later entries under the index and
    // skip one.
    removeFrom(Allenemies, dying.gameObject());
}

}  // namespace kestrel
