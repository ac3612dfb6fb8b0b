/*
 * Answers a request by number: it prunes dead references, grows the entry up to its maximum and
 * only then looks for an idle instance.
 */
#include "game/world/Poolmanager.h"

namespace kestrel {

using namespace engine;

GameObject* Poolmanager::GetPoolobject(int indexvalue) {
    if (indexvalue < 0 || std::size_t(indexvalue) >= Allbulletobjects.size()) return nullptr;
    TypeofBullets& entry = Allbulletobjects[std::size_t(indexvalue)];
    if (!entry.Objecttoinstantiate) return nullptr;
    // References to destroyed objects would otherwise count towards the maximum and be
    // dereferenced in the loop below.
    std::erase_if(entry.Objectpool, [](const Ref<GameObject>& r) { return !r; });
    if (int(entry.Objectpool.size()) < entry.Maximumvalue) {
        GameObject* copy = Resources::instantiate(*entry.Objecttoinstantiate, math::kZero, math::kIdentity);
        entry.Objectpool.emplace_back(copy);
        return copy;
    }
    for (Ref<GameObject>& r : entry.Objectpool) {
        if (!r->activeSelf()) {
            r->setActive(true);
            return r.get();
        }
    }
    return nullptr;
}

}  // namespace kestrel
