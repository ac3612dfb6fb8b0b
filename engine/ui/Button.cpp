#include "engine/ui/Button.h"

namespace kestrel::engine {

void Button::run(const std::vector<Action>& actions) {
    if (!interactable || !isActiveAndEnabled()) return;
    // A copy: an operation may rebind the button (or hide it) while the list runs.
    std::vector<Action> copy = actions;
    for (const Action& a : copy) {
        if (a) a();
    }
}

void Button::click() { run(onClick); }
void Button::pointerDown() { run(onPointerDown); }
void Button::pointerUp() { run(onPointerUp); }

}  // namespace kestrel::engine
