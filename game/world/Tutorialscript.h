#pragma once
// The guided first battle. This first cut holds the step counter, the help panels and the board
// counter that the controls and the gun advance; the tutorial's own steps build on it. The
// operations the HUD triggers switch their help panels; which buttons each step makes touchable
// comes with those steps.
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"
#include "game/menus/Upgradepage.h"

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
    // The car's steps: follow the map to it, get in, the driving controls, and the way out.
    engine::Ref<engine::GameObject> Followmaphelp, GetInvehiclehelp, Vehiclecontrolset, GotoMenu;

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
    /// The car is called: follow the map to it.
    void Showfollowmaphelp() {
        show(Getvehiclebtnhelp, false);
        show(Followmaphelp, true);
    }
    /// At the car: get in.
    void Showgetinvehiclehelp() {
        show(Followmaphelp, false);
        show(GetInvehiclehelp, true);
    }
    /// In the car: how to drive.
    void Showvehiclecontrolhelp() {
        show(GetInvehiclehelp, false);
        show(Vehiclecontrolset, true);
    }
    /// The car is put away with health left.
    void Hidevehiclecontrolhelp() {
        show(GetInvehiclehelp, false);
        show(Vehiclecontrolset, false);
    }
    /// The way to the main game; the tutorial counts as done from now on.
    void ShowGotoMaingamebutton() {
        show(GotoMenu, true);
        engine::Prefs::setString(Upgradepage::Tutorialshown, "true");
    }

    void Awake() override { publish(); }

private:
    static void show(const engine::Ref<engine::GameObject>& panel, bool on) {
        if (engine::GameObject* g = panel.get()) g->setActive(on);
    }
};

}  // namespace kestrel
