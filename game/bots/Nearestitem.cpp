/*
 * Picks the closest active pickup that is neither visited nor within 1 of the given position, then
 * remembers where it lies for later calls.
 */
#include "game/bots/Nearestitem.h"

#include "game/match/UIcontrol.h"
#include "game/world/Checkelement.h"

#include <algorithm>
#include <limits>

namespace kestrel {

using namespace engine;

GameObject* Nearestitem::GetNearestitem(const Vec3& currentpos) {
    GameObject* winner = nullptr;
    float best = std::numeric_limits<float>::infinity();
    // A zero lastCoverPos stands for no choice yet, so the first search skips both filters below.
    const bool first = lastCoverPos == Vec3(0.0f);
    if (UIcontrol* match = UIcontrol::Obj) {
        for (const Ref<Checkelement>& element : match->Allelements) {
            const Checkelement* pickup = element.get();
            if (!pickup || !pickup->gameObject().activeInHierarchy()) continue;
            const Vec3 p = pickup->transform().position();
            float d = math::distance(currentpos, p);
            if (!first) {
                // Distance 0 makes the next test drop a visited place.
                if (std::find(Visitedpositions.begin(), Visitedpositions.end(), p) != Visitedpositions.end()) d = 0.0f;
                if (d <= 1.0f) continue;
            }
            if (d < best) {
                best = d;
                winner = &pickup->gameObject();
            }
        }
    }
    if (winner) {
        Item = winner;
        lastCoverPos = winner->transform().position();
        Visitedpositions.push_back(lastCoverPos);
        // The 26th entry empties the whole list, itself included, so old places become eligible
        // again.
        if (Visitedpositions.size() > kVisitedLimit) Visitedpositions.clear();
    }
    return Item.get();
}

}  // namespace kestrel
