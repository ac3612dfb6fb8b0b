#pragma once
// The guided first battle. This first cut holds the step counter and the help panels that the
// controls advance; the tutorial's own steps build on it.
#include "engine/core/GameObject.h"
#include "game/OneInstance.h"

namespace kestrel {

class Tutorialscript : public OneInstance<Tutorialscript> {
public:
    /// The tutorial's step.
    int count = 0;
    engine::Ref<engine::GameObject> Joystickhelp;

    void Awake() override { publish(); }
};

}  // namespace kestrel
