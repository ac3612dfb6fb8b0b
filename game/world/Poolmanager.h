#pragma once
// The shared pool of effects, bullets and grenades, by entry number. The pool owns every
// instance it creates for the whole battle; instances are deactivated by their own components
// and handed out again here.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/OneInstance.h"

#include <vector>

namespace kestrel {

class Poolmanager : public OneInstance<Poolmanager> {
public:
    struct TypeofBullets {
        const engine::Prefab* Objecttoinstantiate = nullptr;  // none: every request returns none
        int Maximumvalue = 10;
        std::vector<engine::Ref<engine::GameObject>> Objectpool;  // creation order
    };
    std::vector<TypeofBullets> Allbulletobjects;

    /// A new instance while the entry holds fewer than its maximum; then the first inactive one,
    /// activated; none when every instance is in use (callers skip their effect).
    engine::GameObject* GetPoolobject(int indexvalue);

    void Awake() override { publish(); }
};

}  // namespace kestrel
