/*
 * Drives a guided battle by showing help panels and making HUD buttons touchable, one step per
 * method. Awake turns the object off unless the battle is the tutorial, else hides what the first
 * steps do not need, and Start queues the flight help for a second later. A step usually clears
 * the previous one's panel and button and sets up its own; a few queue their successor through
 * later(), the rest wait for a call from outside. Nothing here checks which step is current, so
 * callers must keep the order.
 */
#include "game/world/Tutorialscript.h"

#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/world/Createtargetboards.h"

namespace kestrel {

using namespace engine;

namespace {

constexpr float kLandingHealth = 80.0f;

void show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* g = panel.get()) g->setActive(on);
}

// Touchable or not; a button made touchable is shown too.
void enable(const Ref<Image>& button, bool on) {
    Image* image = button.get();
    if (!image) return;
    image->raycastTarget = on;
    // Switching off leaves the button on screen and only stops its touches.
    if (on) image->gameObject().setActive(true);
}

// Touchable again, whether shown or not.
void touchable(const Ref<Image>& button) {
    if (Image* image = button.get()) image->raycastTarget = true;
}

}  // namespace

std::vector<Ref<GameObject>*> Tutorialscript::helpPanels() {
    return {&Screenrotatehelp,  &FlyJumpbtnhelp, &FlyJoystickhelp, &Camrotatehelp,    &Combatbtnhelp,
            &Joystickhelp,      &Shootbtnhelp,   &Zoominbtnhelp,   &Zoomoutbtnhelp,   &Crouchbtnhelp,
            &Pronebtnhelp,      &Idlebtnhelp,    &Jumpbtnhelp,     &Grenadebtnhelp,   &Medikitbtnhelp,
            &Getvehiclebtnhelp, &Maphelp,        &Followmaphelp,   &GetInvehiclehelp, &Healthfillbarhelp};
}

std::vector<Ref<Image>*> Tutorialscript::buttonImages() {
    return {&Joystickbutton, &Combatbutton, &Shootbutton,   &Zoombutton,    &Crouchbutton,
            &Pronebutton,    &Jumpbutton,   &Grenadebutton, &Medikitbutton, &Getvehicle};
}

void Tutorialscript::later(const char* name, float delay, void (Tutorialscript::*operation)()) {
    invoke(name, delay, [this, operation] { (this->*operation)(); });
}

void Tutorialscript::Awake() {
    // Static, so a count from an earlier battle would still be there without this.
    Targetboardcount = 0;
    if (!Tutorialmode::Runs()) {
        gameObject().setActive(false);
        return;
    }
    publish();
    // The flight help shows first; the combat panel and the map hint are inside sets that are
    // still hidden.
    for (Ref<GameObject>* panel : helpPanels()) {
        // helpPanels() hands out the addresses of the members, so comparing addresses tells the
        // panels apart even while references are empty.
        if (panel == &Screenrotatehelp || panel == &FlyJumpbtnhelp || panel == &FlyJoystickhelp ||
            panel == &Combatbtnhelp || panel == &Maphelp)
            continue;
        show(*panel, false);
    }
    show(GotoMenu, false);
    for (Ref<Image>* button : buttonImages()) {
        if (Image* image = button->get()) {
            image->raycastTarget = false;
            image->gameObject().setActive(false);
        }
    }
}

void Tutorialscript::Start() { later("Showflycontrolhelp", 1.0f, &Tutorialscript::Showflycontrolhelp); }

void Tutorialscript::Showflycontrolhelp() {
    show(Flytutorialset, true);
    show(Screenrotatehelp, true);
    show(FlyJumpbtnhelp, true);
    show(FlyJoystickhelp, false);
    if (UIcontrol* hud = UIcontrol::Obj) {
        // One of each for the grenade and medikit steps further on. The counts are set before the
        // two HUD update calls.
        hud->Totalgrenadescollected = 1;
        hud->Totalhealthkitscollected = 1;
        hud->UpdateGrandesnow();
        hud->UpdatePlayerHealthkitnow();
    }
}

void Tutorialscript::HideFlycontrolset() { show(Flytutorialset, false); }

void Tutorialscript::Showjoystickhelp() {
    // Written before ReviveHealth, so that the HUD call already finds 80 there.
    if (Playercontrol* player = Playercontrol::Obj) player->Health = kLandingHealth;
    if (UIcontrol* hud = UIcontrol::Obj) hud->ReviveHealth();
    show(Camrotatehelp, true);
    enable(Joystickbutton, true);
    show(Joystickhelp, true);
}

void Tutorialscript::HideJoystickhelp() {
    show(Camrotatehelp, false);
    show(Joystickhelp, false);
    // The stick stays touchable during these 2 seconds; Showcombatbuttonhelp takes it away.
    later("Showcombatbuttonhelp", 2.0f, &Tutorialscript::Showcombatbuttonhelp);
}

void Tutorialscript::Showcombatbuttonhelp() {
    enable(Joystickbutton, false);
    enable(Combatbutton, true);
    show(Combatbtnhelp, true);
    show(Joystickhelp, false);
}

void Tutorialscript::ShowShootbuttonhelp() {
    if (Createtargetboards* boards = _createtargetboardsref.get()) {
        if (Playercontrol* player = Playercontrol::Obj) {
            // Set before Createboardsnow is called. Without a main player object the player's own
            // object stands in; without a player the boards keep the one they had.
            boards->Playerobj = player->Mainpalyerobj ? player->Mainpalyerobj : Ref<GameObject>(&player->gameObject());
        }
        boards->Createboardsnow();
    }
    enable(Combatbutton, false);
    enable(Shootbutton, true);
    show(Shootbtnhelp, true);
    show(Combatbtnhelp, false);
    show(Targetboardobj, true);
}

void Tutorialscript::ShowZoominbuttonhelp() {
    enable(Shootbutton, false);
    enable(Zoombutton, true);
    show(Zoominbtnhelp, true);
    show(Shootbtnhelp, false);
    show(Targetboardobj, false);
}

void Tutorialscript::Zoominbuttonclicked() {
    show(Zoominbtnhelp, false);
    // Zooming out uses this same button, so it is locked for the 2 seconds until the zoom-out help
    // is up.
    enable(Zoombutton, false);
    later("Showzoomoutbuttonhelp", 2.0f, &Tutorialscript::Showzoomoutbuttonhelp);
}

void Tutorialscript::Showzoomoutbuttonhelp() {
    show(Zoomoutbtnhelp, true);
    enable(Zoombutton, true);
}

void Tutorialscript::Zoomoutbuttonclicked() {
    show(Zoomoutbtnhelp, false);
    // This time the button stays touchable through the delay; the grenade step locks it.
    later("Showgrenadebuttonhelp", 1.0f, &Tutorialscript::Showgrenadebuttonhelp);
}

void Tutorialscript::Showgrenadebuttonhelp() {
    enable(Zoombutton, false);
    show(Zoomoutbtnhelp, false);
    enable(Grenadebutton, true);
    show(Grenadebtnhelp, true);
}

void Tutorialscript::ShowMedikitbuttonhelp() {
    enable(Grenadebutton, false);
    show(Grenadebtnhelp, false);
    show(Medikitbtnhelp, true);
    enable(Medikitbutton, true);
}

void Tutorialscript::ShowCrouchbuttonhelp() {
    enable(Medikitbutton, false);
    show(Medikitbtnhelp, false);
    show(Crouchbtnhelp, true);
    enable(Crouchbutton, true);
}

void Tutorialscript::ShowPronebuttonhelp() {
    enable(Crouchbutton, false);
    show(Crouchbtnhelp, false);
    enable(Pronebutton, true);
    show(Pronebtnhelp, true);
}

void Tutorialscript::Showidlebuttonhelp() {
    show(Pronebtnhelp, false);
    enable(Pronebutton, false);
    // The idle step reuses the crouch button, still on screen since its own step, so it only needs
    // its touch back.
    touchable(Crouchbutton);
    show(Idlebtnhelp, true);
}

void Tutorialscript::ShowJumphelp() {
    enable(Crouchbutton, false);
    show(Crouchbtnhelp, false);
    show(Idlebtnhelp, false);
    enable(Jumpbutton, true);
    show(Jumpbtnhelp, true);
    // The stick has been locked since the combat step.
    touchable(Joystickbutton);
}

void Tutorialscript::Showmaphelp() {
    show(Maphelp, true);
    later("Hidemap", 1.0f, &Tutorialscript::Hidemap);
}

void Tutorialscript::Hidemap() {
    show(Maphelp, false);
    touchable(Jumpbutton);
}

void Tutorialscript::ShowGetcarhelp() {
    show(Jumpbtnhelp, false);
    // Getvehicle joins the jump button and the stick: from here on no step takes touch away from a
    // button.
    enable(Getvehicle, true);
    show(Getvehiclebtnhelp, true);
}

void Tutorialscript::Showfollowmaphelp() {
    show(Getvehiclebtnhelp, false);
    show(Followmaphelp, true);
}

void Tutorialscript::Showgetinvehiclehelp() {
    show(GetInvehiclehelp, true);
    show(Followmaphelp, false);
}

void Tutorialscript::Showvehiclecontrolhelp() {
    show(GetInvehiclehelp, false);
    show(Vehiclecontrolset, true);
}

void Tutorialscript::Hidevehiclecontrolhelp() {
    show(GetInvehiclehelp, false);
    show(Vehiclecontrolset, false);
}

void Tutorialscript::ShowGotoMaingamebutton() {
    show(GotoMenu, true);
    // Written as soon as the way out is shown, not when it is pressed. With the saved flag
    // deciding, Runs() is false and Realmatchnow() true from the next check on.
    if (Tutorialmode::Savesflag) Prefs::setString(Upgradepage::Tutorialshown, "true");
}

}  // namespace kestrel
