#pragma once
// The guided first battle. This first cut holds the step counter, the help panels and the board
// counter that the controls and the gun advance; the tutorial's own steps build on it. The
// operations the HUD triggers switch their help panels; which buttons each step makes touchable
// comes with those steps.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"

namespace kestrel {

class Tutorialscript : public OneInstance<Tutorialscript> {
public:
    /// Target boards knocked over in this tutorial.
    static inline ProcessValue<int> Targetboardcount{0};

    /// The tutorial's step.
    int count = 0;
    engine::Ref<engine::GameObject> Joystickhelp, Zoominbtnhelp, Targetboardobj;
    engine::Ref<engine::Text> Showtargetboardtext;
    // Flight help and the help panels beside the HUD buttons.
    engine::Ref<engine::GameObject> Flytutorialset, Screenrotatehelp, FlyJumpbtnhelp, FlyJoystickhelp;
    engine::Ref<engine::GameObject> Combatbtnhelp, Shootbtnhelp, Zoomoutbtnhelp, Grenadebtnhelp, Medikitbtnhelp,
        Crouchbtnhelp, Pronebtnhelp, Idlebtnhelp, Jumpbtnhelp, Maphelp, Getvehiclebtnhelp;

    /// Points at the zoom button once three boards are down.
    void ShowZoominbuttonhelp() { show(Zoominbtnhelp, true); }

    void HideFlycontrolset() { show(Flytutorialset, false); }
    void ShowShootbuttonhelp() {
        show(Combatbtnhelp, false);
        show(Shootbtnhelp, true);
        show(Targetboardobj, true);
    }
    void Zoominbuttonclicked() { show(Zoominbtnhelp, false); }
    void Zoomoutbuttonclicked() { show(Zoomoutbtnhelp, false); }
    void ShowMedikitbuttonhelp() {
        show(Grenadebtnhelp, false);
        show(Medikitbtnhelp, true);
    }
    void ShowCrouchbuttonhelp() {
        show(Medikitbtnhelp, false);
        show(Crouchbtnhelp, true);
    }
    void ShowPronebuttonhelp() {
        show(Crouchbtnhelp, false);
        show(Pronebtnhelp, true);
    }
    void Showidlebuttonhelp() {
        show(Pronebtnhelp, false);
        show(Idlebtnhelp, true);
    }
    void ShowJumphelp() {
        show(Crouchbtnhelp, false);
        show(Idlebtnhelp, false);
        show(Jumpbtnhelp, true);
    }
    void Showmaphelp() { show(Maphelp, true); }
    void ShowGetcarhelp() {
        show(Jumpbtnhelp, false);
        show(Getvehiclebtnhelp, true);
    }

    void Awake() override { publish(); }

private:
    static void show(const engine::Ref<engine::GameObject>& panel, bool on) {
        if (engine::GameObject* g = panel.get()) g->setActive(on);
    }
};

}  // namespace kestrel
