#pragma once
// The guided first battle. This first cut holds the step counter, the help panels and the board
// counter that the controls and the gun advance; the tutorial's own steps build on it.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"

namespace kestrel {

class Tutorialscript : public OneInstance<Tutorialscript> {
public:
    /// Target boards knocked over in this tutorial.
    static inline int Targetboardcount = 0;

    /// The tutorial's step.
    int count = 0;
    engine::Ref<engine::GameObject> Joystickhelp, Zoominbtnhelp, Targetboardobj;
    engine::Ref<engine::Text> Showtargetboardtext;

    /// Points at the zoom button once three boards are down.
    void ShowZoominbuttonhelp() {
        if (Zoominbtnhelp) Zoominbtnhelp->setActive(true);
    }

    void Awake() override { publish(); }
};

}  // namespace kestrel
