/*
 * Walks the list with a timer that re-arms itself: a step shows the entry at itemcount, advances
 * the count and schedules Enableobjects, so the tutorial's shorter delay affects the first gap
 * only.
 */
#include "game/world/Enabletheme.h"

#include "engine/platform/Prefs.h"
#include "game/menus/Upgradepage.h"
#include "game/world/Tutorialscript.h"

namespace kestrel {

using namespace engine;

namespace {
constexpr const char* kStep = "Enableobjects";
constexpr float kStepDelay = 1.0f;
constexpr float kTutorialDelay = 0.25f;
}  // namespace

void Enabletheme::Awake() {
    // The flag still reads "false" during the first battle, which is the tutorial.
    if (Tutorialmode::Runs()) {
        Enableobjectsfast();
    } else {
        Enableobjects();
    }
}

void Enabletheme::Enableobjects() { showNext(kStepDelay); }

void Enabletheme::Enableobjectsfast() { showNext(kTutorialDelay); }

void Enabletheme::showNext(float delay) {
    // With 3 entries the fourth call finds itemcount at 3 and ends the chain.
    if (itemcount >= int(Themeobjests.size())) {
        cancelInvoke();
        return;
    }
    if (GameObject* g = Themeobjests[std::size_t(itemcount)].get()) g->setActive(true);
    ++itemcount;
    invoke(kStep, delay, [this] { Enableobjects(); });
}

}  // namespace kestrel
