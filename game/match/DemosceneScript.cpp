/*
 * Steps through a list of weapon objects, switching the old one off and the next one on with count
 * as the shared index, while each physics step turns the table.
 */
#include "game/match/DemosceneScript.h"

#include "engine/math/Math.h"

namespace kestrel {

using namespace engine;

namespace {

void show(const std::vector<Ref<GameObject>>& list, int index, bool on) {
    if (index < 0 || std::size_t(index) >= list.size()) return;
    if (GameObject* g = list[std::size_t(index)].get()) g->setActive(on);
}

}  // namespace

void DemosceneScript::Start() {
    if (weapons.empty()) return;
    show(weapons, count + 1, true);
    ++count;
}

void DemosceneScript::FixedUpdate() {
    if (!rotation) return;
    if (GameObject* table = cube.get()) {
        Transform& t = table->transform();
        t.setRotation(math::euler(0.0f, rotationSpeed * 0.1f, 0.0f) * t.rotation());
    }
}

void DemosceneScript::NextWeapon() {
    if (weapons.empty()) return;
    show(weapons, count, false);
    // Wraps to the first weapon after the last: with three weapons, 2 becomes (2 + 1) % 3 = 0.
    count = (count + 1) % int(weapons.size());
    show(weapons, count, true);
}

}  // namespace kestrel
