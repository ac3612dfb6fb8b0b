/*
 * Builds the tutorial's interface under the HUD canvas and wires it to a Tutorialscript.
 * Everything hangs under one root that stays inactive during the build. Each help panel, set and
 * counter is stored in a field of the script as it is made, then the HUD's own control images are
 * looked up by name and a component that places the target boards is attached. Switching the root
 * on is the last step, so the script starts with its fields filled. The HUD's controls must
 * already exist under the canvas when this runs.
 */
#include "content/world/Tutorial.h"

#include "content/Ui.h"
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ButtonShortcut.h"
#include "game/match/UIcontrol.h"
#include "game/world/Createtargetboards.h"
#include "game/world/Tutorialscript.h"

#include <cmath>

namespace kestrel::content {

using namespace engine;

namespace {

// The panels' back is partly see-through, so the game stays visible behind the words. The
// highlight colour is shared by the rings, the board count and the closing title.
constexpr Vec4 kHelpBack{0.02f, 0.04f, 0.08f, 0.78f};
constexpr Vec4 kHelpText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kHighlight{1.0f, 0.78f, 0.2f, 1.0f};

// The ring round a control swells and settles, so the eye finds it.
Animator::PoseDriver pulse() {
    // The phase lives inside the closure, so every ring keeps its own time.
    return [phase = 0.0f](Animator& a, float dt) mutable {
        // The wrap keeps the phase between 0 and 1; at 1.2 turns a second one swell lasts about
        // 0.83 s.
        phase = std::fmod(phase + dt * 1.2f, 1.0f);
        // Phase 0 gives scale 1.0 and phase 0.5 gives 1.1. The cosine has the same value at both
        // ends, so the ring does not jump when the phase wraps.
        float s = 1.0f + 0.1f * (0.5f - 0.5f * std::cos(6.2831853f * phase));
        a.transform().setLocalScale(Vec3(s, s, 1.0f));
    };
}

// A help panel: a box of text at `at` from the anchor and, when `ringSize` > 0, a pulsing ring
// round the control at `control`. Nothing of it takes touches.
GameObject* help(GameObject* parent, const std::string& name, const std::string& words, Vec2 anchor, Vec2 at, Vec2 size,
                 Vec2 control = {0, 0}, float ringSize = 0.0f) {
    GameObject* g = ui::group(parent, name);
    // The default ring size of 0 makes a panel of words alone, for hints that point at no control.
    if (ringSize > 0.0f) {
        // Ring and box are measured from the same anchor, so `at` and `control` are offsets from
        // the same place on the screen.
        Image* ring = ui::image(g, name + "Ring", kHighlight, anchor, {ringSize, ringSize}, control);
        ring->sprite = ui::ring();
        // The ring lies over the very control the player is asked to press, so it must let touches
        // through.
        ring->raycastTarget = false;
        ring->gameObject().addComponent<Animator>()->poseDriver = pulse();
    }
    GameObject* box = ui::panel(g, name + "Box", kHelpBack, anchor, size, at);
    box->getComponent<Image>()->raycastTarget = false;
    ui::text(box, name + "Text", words, ui::kCenter, size, {0, 0}, 24, kHelpText);
    // The caller gets the group, not the box, so one setActive shows or hides words and ring
    // together.
    return g;
}

// A round target on a post, standing on its foot; it faces +z. Kinematic until a shot knocks it over.
void buildBoard(GameObject& root) {
    root.setTag("Targetboard");
    auto at = [](const Vec3& position, const Vec3& turn = Vec3(0.0f)) {
        return math::trs(position, math::euler(turn.x, turn.y, turn.z), Vec3(1.0f));
    };
    MeshBuilder look;
    const Vec4 wood{0.45f, 0.3f, 0.17f, 1.0f}, red{0.85f, 0.12f, 0.1f, 1.0f}, white{0.95f, 0.95f, 0.92f, 1.0f};
    // The board's origin is at ground level: the post is 1.1 high and centred at 0.55, the foot
    // 0.08 high and centred at 0.04, so both start at y = 0.
    look.addBox(Vec3(0.12f, 1.1f, 0.12f), wood, at({0.0f, 0.55f, -0.06f}));
    look.addBox(Vec3(0.7f, 0.08f, 0.5f), wood, at({0.0f, 0.04f, -0.06f}));
    // The face, rings from the rim in, each a little proud of the last.
    const float radii[] = {0.6f, 0.45f, 0.3f, 0.14f};
    // The discs share one centre and grow thicker as they shrink, from 0.06 at the rim to 0.09 in
    // the middle, so each shows 0.005 in front of the last; at equal thickness their faces would
    // coincide and flicker. The quarter turn about x points the cylinders' axis along z.
    for (int i = 0; i < 4; ++i) {
        look.addCylinder(radii[i], 0.06f + 0.01f * float(i), i % 2 == 0 ? red : white,
                         at({0.0f, 1.5f, 0.0f}, {90.0f, 0.0f, 0.0f}), 24);
    }
    root.addComponent<MeshRenderer>()->setMesh(look.build());
    // One box covers the whole board: 1.2 is the width of the largest disc, and a height of 2.1
    // centred at 1.05 reaches from the ground to the disc's top edge at 1.5 + 0.6.
    auto* box = root.addComponent<BoxCollider>(Vec3(1.2f, 2.1f, 0.3f));
    box->setCenter(Vec3(0.0f, 1.05f, 0.0f));
    auto* body = root.addComponent<Rigidbody>();
    body->setMass(3.0f);
    // Heavy at the face, on a thin foot: a shot's push tips it over instead of sliding it along.
    body->setCenterOfMass(Vec3(0.0f, 1.5f, 0.0f));
    // Forces and gravity do not move a kinematic body, so the top-heavy board stays upright. It
    // has to be made non-kinematic before a push can tip it.
    body->setKinematic(true);
}

// The prefab is made on the first call and lives until the program ends, so the address handed to
// the board placer stays valid across matches.
const Prefab& boardPrefab() {
    static const Prefab board{"Targetboard", buildBoard};
    return board;
}

// Gives null when the canvas holds no object of that name, so a control that is absent leaves its
// field empty and the build goes on.
Image* imageNamed(GameObject* canvas, const char* name) {
    Transform* t = canvas->transform().findDeep(name);
    return t ? t->gameObject().getComponent<Image>() : nullptr;
}

}  // namespace

void buildTutorial(GameObject* canvas) {
    // Built inactive: the tutorial's creation sets up the panels and buttons it is given.
    GameObject* root = ui::group(canvas, "Tutorial");
    root->setActive(false);
    auto* t = root->addComponent<Tutorialscript>();

    // The glide.
    GameObject* fly = ui::group(root, "Flytutorialset");
    t->Flytutorialset = fly;
    t->Screenrotatehelp = help(fly, "Screenrotatehelp", "Drag the screen (right mouse button) to look around", ui::kTop,
                               {0, -250}, {640, 56});
    // Ring positions are written out by hand and not read from the HUD, so a button that moves
    // there needs its offsets changed here too.
    t->FlyJumpbtnhelp = help(fly, "FlyJumpbtnhelp", "Tap JUMP (Space)\nto jump out", ui::kBottomRight, {-215, 380},
                             {300, 84}, {-215, 215}, 200);
    t->FlyJoystickhelp = help(fly, "FlyJoystickhelp", "Steer your glide\nwith the stick (W A S D)", ui::kBottomLeft,
                              {200, 400}, {340, 84}, {200, 200}, 300);
    fly->setActive(false);

    // On foot, one control at a time.
    GameObject* combat = ui::group(root, "Combatcontrolset");
    t->Combatcontrolset = combat;
    t->Camrotatehelp = help(combat, "Camrotatehelp", "Drag the screen (right mouse button) to look around", ui::kTop,
                            {0, -250}, {640, 56});
    t->Joystickhelp = help(combat, "Joystickhelp", "Walk with the stick\n(W A S D)", ui::kBottomLeft, {200, 400},
                           {300, 84}, {200, 200}, 300);
    t->Combatbtnhelp = help(combat, "Combatbtnhelp", "Tap GUN (Q)\nto take out your gun", ui::kBottomRight, {-300, 355},
                            {300, 84}, {-70, 355}, 130);
    // Clear of the crosshair: the boards are aimed at through the middle of the view.
    t->Shootbtnhelp =
        help(combat, "Shootbtnhelp", "Find a board, aim and hold FIRE\n(Tab, then left click)\nShoot down 3 boards",
             ui::kBottomRight, {-360, 400}, {330, 116}, {-215, 215}, 200);
    t->Zoominbtnhelp = help(combat, "Zoominbtnhelp", "Tap ZOOM (Z)\nto aim through the sight", ui::kBottomRight,
                            {-300, 225}, {320, 84}, {-70, 225}, 130);
    // Zooming out uses the same button as zooming in, so place and ring repeat the panel above and
    // only the words differ. The same holds for Idlebtnhelp and Crouchbtnhelp below.
    t->Zoomoutbtnhelp = help(combat, "Zoomoutbtnhelp", "Tap ZOOM (Z) again\nto zoom out", ui::kBottomRight, {-300, 225},
                             {320, 84}, {-70, 225}, 130);
    t->Grenadebtnhelp = help(combat, "Grenadebtnhelp", "Tap GRENADE (G)\nto throw a grenade", ui::kBottomRight,
                             {-380, 345}, {320, 84}, {-380, 215}, 126);
    t->Medikitbtnhelp = help(combat, "Medikitbtnhelp", "Tap MEDKIT (H)\nto heal", ui::kBottomRight, {-560, 395},
                             {300, 84}, {-250, 395}, 126);
    t->Crouchbtnhelp = help(combat, "Crouchbtnhelp", "Tap CROUCH (C)\nto crouch", ui::kBottomRight, {-250, 190},
                            {300, 84}, {-250, 62}, 130);
    t->Pronebtnhelp = help(combat, "Pronebtnhelp", "Tap PRONE (X)\nto lie down", ui::kBottomRight, {-400, 190},
                           {300, 84}, {-370, 62}, 130);
    t->Idlebtnhelp = help(combat, "Idlebtnhelp", "Tap CROUCH (C) again\nto stand up", ui::kBottomRight, {-250, 190},
                          {320, 84}, {-250, 62}, 130);
    t->Jumpbtnhelp = help(combat, "Jumpbtnhelp", "Tap JUMP (Space) to jump\nYou can walk again", ui::kBottomRight,
                          {-360, 190}, {360, 84}, {-70, 80}, 140);
    t->Maphelp = help(combat, "Maphelp", "The map shows\nwhat is around you", ui::kTopLeft, {500, -195}, {300, 84},
                      {245, -195}, 200);
    t->Getvehiclebtnhelp = help(combat, "Getvehiclebtnhelp", "Tap CAR (V)\nto call your car", ui::kTopLeft, {500, -145},
                                {300, 84}, {90, -145}, 110);
    t->Followmaphelp =
        help(combat, "Followmaphelp", "Your car is coming:\nfollow the trail to it", ui::kTop, {0, -300}, {400, 84});
    t->GetInvehiclehelp =
        help(combat, "GetInvehiclehelp", "Tap GET IN (E)", ui::kRight, {-120, 210}, {240, 56}, {-120, 120}, 190);
    // With a ring size of 0 the control offset has no effect, and the panel shows words only.
    t->Healthfillbarhelp =
        help(combat, "Healthfillbarhelp", "Your health", ui::kTopLeft, {215, -120}, {240, 56}, {215, -48}, 0);
    // Shown by their steps (the tutorial's creation leaves these two as the scene has them).
    t->Combatbtnhelp->setActive(false);
    t->Maphelp->setActive(false);
    combat->setActive(false);

    // Driving.
    t->Vehiclecontrolset =
        help(root, "Vehiclecontrolset", "Drive with W A S D, Space for the handbrake\nGET OUT (E) to walk again",
             ui::kTop, {0, -300}, {600, 84});
    // Driving has a single panel, so its group serves as the whole set.
    t->Vehiclecontrolset->setActive(false);

    // The boards hit so far.
    GameObject* boards = ui::panel(root, "Targetboardobj", kHelpBack, ui::kTop, {180, 74}, {0, -215});
    boards->getComponent<Image>()->raycastTarget = false;
    ui::text(boards, "Targetboardcaption", "BOARDS", ui::kTop, {180, 26}, {0, -16}, 20, {0.8f, 0.85f, 0.9f, 1.0f});
    // The starting text must agree with the "3 boards" in Shootbtnhelp's words; both are plain
    // literals, so changing the goal means changing both.
    t->Showtargetboardtext =
        ui::text(boards, "Showtargetboardtext", "0/3", ui::kBottom, {180, 44}, {0, 24}, 36, kHighlight);
    t->Targetboardobj = boards;
    boards->setActive(false);

    // The end: on to the main game, through the HUD's way home.
    GameObject* done = ui::panel(root, "GotoMenu", kHelpBack, ui::kCenter, {560, 220}, {0, 60});
    ui::text(done, "Tutorialdonetext", "TUTORIAL COMPLETE", ui::kTop, {560, 70}, {0, -50}, 44, kHighlight);
    Button* play =
        ui::button(done, "Gotomaingamebutton", "PLAY THE MAIN GAME (Enter)", ui::kBottom, {460, 80}, {0, 60}, [] {
            // This runs when the button is pressed, long after the build, so the HUD's controller
            // is looked up then and checked for null.
            if (UIcontrol::Obj) UIcontrol::Obj->Gotohomenow();
        });
    auto* key = play->gameObject().addComponent<ButtonShortcut>();
    key->keys = {KeyCode::Return};
    key->padButtons = {GamepadButton::South};
    t->GotoMenu = done;

    // Pairs a field of the script with the name of a HUD object, so one loop can fill them all.
    struct Control {
        Ref<Image> Tutorialscript::*field;
        const char* name;
    };
    // The names must match the HUD's objects exactly. The compiler cannot catch a renamed control;
    // its field would simply be null.
    const Control controls[] = {
        {&Tutorialscript::Joystickbutton, "PlayercontrolJoystick"},
        {&Tutorialscript::Combatbutton, "Combatbutton"},
        {&Tutorialscript::Shootbutton, "Shootbutton"},
        {&Tutorialscript::Zoombutton, "Zoombutton"},
        {&Tutorialscript::Crouchbutton, "Crouchbutton"},
        {&Tutorialscript::Pronebutton, "Pronebutton"},
        {&Tutorialscript::Jumpbutton, "Jumpbutton"},
        {&Tutorialscript::Grenadebutton, "Grenadebutton"},
        {&Tutorialscript::Medikitbutton, "Medikitbutton"},
        {&Tutorialscript::Getvehicle, "Getvehiclebutton"},
    };
    // The search covers the whole canvas, this tutorial included, so no object built above may
    // take one of these names or it could be found in the control's place.
    for (const Control& control : controls) t->*control.field = imageNamed(canvas, control.name);

    // As a child of the root, the placer stays off until the root is switched on and goes off with
    // it.
    GameObject* placer = GameObject::create("Createtargetboards", &root->transform());
    auto* boardPlacer = placer->addComponent<Createtargetboards>();
    boardPlacer->Targetboardprefab = &boardPrefab();
    t->_createtargetboardsref = boardPlacer;
    // Must stay last: this activates the script and the placer, and fields assigned afterwards
    // would come too late for their start-up.
    root->setActive(true);
}

}  // namespace kestrel::content
