#pragma once
// The guided first battle: one control at a time, a help panel beside it and only that control
// touchable, until the player has used it. The HUD, the sticks, the gun and the car report each
// use and move the step counter on; this keeps the panels and the buttons of each step.
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"
#include "game/menus/Upgradepage.h"

#include <vector>

namespace kestrel {

class Createtargetboards;

/// Whether a battle plays as the tutorial. The saved flag decides, unless the app settled it for
/// the whole run: a headless run always plays a real match, --tutorial always the tutorial.
struct Tutorialmode {
    enum Choice { Saved = 0, Tutorial = 1, Realmatch = 2 };
    static inline ProcessValue<int> Chosen{Saved};
    /// Finishing the tutorial saves it as shown (a run that plays whatever the flag says leaves it).
    static inline ProcessValue<bool> Savesflag{true};

    /// This battle is the tutorial.
    static bool Runs() {
        return Chosen == Tutorial ||
               (Chosen == Saved && engine::Prefs::getString(Upgradepage::Tutorialshown) == "false");
    }
    /// This battle is a real match, with bots dropped (an absent flag is neither).
    static bool Realmatchnow() {
        return Chosen == Realmatch ||
               (Chosen == Saved && engine::Prefs::getString(Upgradepage::Tutorialshown) == "true");
    }
};

class Tutorialscript : public OneInstance<Tutorialscript> {
public:
    /// Target boards knocked over in this tutorial.
    static inline ProcessValue<int> Targetboardcount{0};

    /// The tutorial's step.
    int count = 0;

    // Control sets: the flight help, the on-foot help and the driving help.
    engine::Ref<engine::GameObject> Flytutorialset, Combatcontrolset, Vehiclecontrolset;
    // Help panels, each beside its control.
    engine::Ref<engine::GameObject> Screenrotatehelp, FlyJumpbtnhelp, FlyJoystickhelp, Camrotatehelp, Combatbtnhelp,
        Joystickhelp, Shootbtnhelp, Zoominbtnhelp, Zoomoutbtnhelp, Crouchbtnhelp, Pronebtnhelp, Idlebtnhelp,
        Jumpbtnhelp, Grenadebtnhelp, Medikitbtnhelp, Getvehiclebtnhelp, Maphelp, Followmaphelp, GetInvehiclehelp,
        Healthfillbarhelp;
    /// The way to the main game, shown at the end (the HUD's home operation handles its press).
    engine::Ref<engine::GameObject> GotoMenu;
    // The HUD's button images the steps show and make touchable one by one.
    engine::Ref<engine::Image> Joystickbutton, Combatbutton, Shootbutton, Zoombutton, Crouchbutton, Pronebutton,
        Jumpbutton, Grenadebutton, Medikitbutton, Getvehicle;
    engine::Ref<Createtargetboards> _createtargetboardsref;
    /// The boards hit, as "n/3", in the panel `Targetboardobj`.
    engine::Ref<engine::Text> Showtargetboardtext;
    engine::Ref<engine::GameObject> Targetboardobj;

    void Awake() override;
    void Start() override;

    void Showflycontrolhelp();
    void HideFlycontrolset();
    /// Landed: the on-foot help, the stick first.
    void Showjoystickhelp();
    void HideJoystickhelp();
    void Showcombatbuttonhelp();
    void ShowShootbuttonhelp();
    void ShowZoominbuttonhelp();
    void Zoominbuttonclicked();
    void Showzoomoutbuttonhelp();
    void Zoomoutbuttonclicked();
    void Showgrenadebuttonhelp();
    void ShowMedikitbuttonhelp();
    void ShowCrouchbuttonhelp();
    void ShowPronebuttonhelp();
    void Showidlebuttonhelp();
    void ShowJumphelp();
    void Showmaphelp();
    void Hidemap();
    void ShowGetcarhelp();
    /// The car is called: follow the map to it.
    void Showfollowmaphelp();
    /// At the car: get in.
    void Showgetinvehiclehelp();
    /// In the car: how to drive.
    void Showvehiclecontrolhelp();
    /// The car is put away with health left.
    void Hidevehiclecontrolhelp();
    /// The way to the main game; the tutorial counts as done from now on.
    void ShowGotoMaingamebutton();

    /// The panels and button images, for creation and tests.
    std::vector<engine::Ref<engine::GameObject>*> helpPanels();
    std::vector<engine::Ref<engine::Image>*> buttonImages();

private:
    void later(const char* name, float delay, void (Tutorialscript::*operation)());
};

}  // namespace kestrel
