#include "content/Nicknames.h"
#include "content/Pictures.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Ui.h"
#include "content/bots/BotPrefabs.h"
#include "content/characters/BotPose.h"
#include "content/player/CarPrefabs.h"
#include "content/player/PlayerPrefab.h"
#include "content/world/Island.h"
#include "content/world/Pickups.h"
#include "content/world/Pool.h"
#include "content/world/Tutorial.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "game/Layers.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Sharedanimatorcontroller.h"
#include "game/flight/Trammovement.h"
#include "game/match/Createplayernow.h"
#include "game/match/Hitindicator.h"
#include "game/match/Hitmarker.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Desktopsettings.h"
#include "game/player/Checkslidervalue.h"
#include "game/player/Crosshair.h"
#include "game/player/Virtualjoystick.h"
#include "game/world/Disableit.h"
#include "sdk/car/CarControlPanel.h"

#include <cmath>

namespace kestrel::content {

using namespace engine;

namespace {

constexpr Vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Vec4 kPage{0.06f, 0.09f, 0.14f, 0.92f};
constexpr Vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Vec4 kAccent{1.0f, 0.78f, 0.2f, 1.0f};

// Tips shown while the menu loads after a match.
const std::vector<std::string> kLoadingTips = {
    "Crouch behind cover: bots lose sight of you beyond 150 metres.",
    "Head shots count double. Aim for the neck line.",
    "Grenades bounce. Throw them short around corners.",
    "The refill meter charges over ten minutes: spend it before a fight.",
    "Call your car from the HUD and follow the trail to it.",
    "Swimming is slow. Cross water in the car or not at all.",
    "Every seventh elimination brings the transport back with more bots.",
};

// Keys, pad buttons, a trigger or a captured mouse button that press a HUD button too.
void shortcut(Button* button, std::initializer_list<KeyCode> keys, std::initializer_list<GamepadButton> pads,
              GamepadAxis trigger = GamepadAxis::Count, int capturedMouseButton = -1) {
    auto* s = button->gameObject().addComponent<ButtonShortcut>();
    s->keys = keys;
    s->padButtons = pads;
    s->padTrigger = trigger;
    s->capturedMouseButton = capturedMouseButton;
}

// The action's bound key presses the button too; the key shows under the label unless told not.
void bound(Button* button, std::string_view action, bool hint = true) {
    auto* s = button->gameObject().getComponent<ButtonShortcut>();
    if (!s) s = button->gameObject().addComponent<ButtonShortcut>();
    s->actions = &Desktopsettings::Keys;
    s->action = std::string(action);
    if (!hint) return;
    const float width = button->gameObject().getComponent<RectTransform>()->sizeDelta.x;
    Text* key = ui::text(&button->gameObject(), button->gameObject().name() + "Key", "", ui::kBottom, {width, 22},
                         {0, 17}, 17, {1, 1, 1, 0.75f});
    key->raycastTarget = false;
    s->hint = key;
}

// A page button ticks as it is clicked, through the HUD's always-active sound source (the page
// may hide the button in the same click).
void ticks(Button* button) {
    button->onClick.insert(button->onClick.begin(), [] {
        if (UIcontrol::Obj) {
            if (AudioSource* s = UIcontrol::Obj->Othersoundsource.get()) s->playOneShot(sounds::click());
        }
    });
}

// The result page: title, figures and the main button.
void buildResultPage(GameObject* canvas, UIcontrol& c) {
    GameObject* page = ui::panel(canvas, "Levelcompleteset", kPage, ui::kCenter, {0, 0}, {0, 0}, true);
    c.Levelcompleteset = page;
    c.Levelstatstext = ui::text(page, "Levelstatstext", "", ui::kTop, {900, 110}, {0, -110}, 84, kAccent);
    struct Row {
        const char* label;
        const char* name;
        Ref<Text>* field;
    };
    const Row rows[] = {
        {"KILLS", "Totalkills", &c.Totalkills},
        {"HEAD SHOTS", "Totalheadshots", &c.Totalheadshots},
        {"CASH COLLECTED", "Totalcashcollectedtext", &c.Totalcashcollectedtext},
        {"TIME SURVIVED", "Totaltiemsurvivedtext", &c.Totaltiemsurvivedtext},
        {"REWARD", "Totalreward", &c.Totalreward},
    };
    float y = 110.0f;
    for (const Row& row : rows) {
        ui::text(page, std::string(row.name) + "Label", row.label, ui::kCenter, {360, 50}, {-200, y}, 30);
        *row.field = ui::text(page, row.name, "0", ui::kCenter, {300, 50}, {200, y}, 34);
        y -= 60.0f;
    }
    Button* next = ui::button(page, "Nextbutton", "", ui::kBottom, {320, 90}, {0, 120}, [] {
        if (UIcontrol::Obj) UIcontrol::Obj->Gotohomenow();
    });
    c.Nextbuttontext = ui::text(&next->gameObject(), "Nextbuttontext", "NEXT", ui::kCenter, {320, 90}, {0, 0}, 40);
    shortcut(next, {KeyCode::Return}, {GamepadButton::South});
    ticks(next);
    page->setActive(false);
}

// The revive offer: the ring runs down over the countdown; declining only takes the offer away,
// and the loss page comes when the ring has run out.
void buildRevivePage(GameObject* canvas, UIcontrol& c) {
    GameObject* page = ui::panel(canvas, "Resumepageset", kDim, ui::kCenter, {0, 0}, {0, 0}, true);
    c.Resumepageset = page;
    ui::text(page, "Revivetitle", "REVIVE?", ui::kCenter, {600, 90}, {0, 230}, 64, kAccent);
    Image* track = ui::image(page, "Resumering", {1, 1, 1, 0.15f}, ui::kCenter, {220, 220}, {0, 60});
    track->sprite = ui::ring();
    Image* ring = ui::image(page, "Resumefillimg", kAccent, ui::kCenter, {220, 220}, {0, 60});
    ring->sprite = ui::ring();
    ring->fillMethod = Image::FillMethod::Radial360;
    c.Resumefillimg = ring;
    GameObject* offer = ui::group(page, "Reviveoffer");
    Button* watch = ui::button(offer, "Watchvideobutton", "WATCH VIDEO", ui::kCenter, {360, 90}, {0, -140}, [] {
        if (UIcontrol::Obj) UIcontrol::Obj->Watchvideobuttonclicked();
    });
    Button* decline = ui::button(offer, "Nothanksbutton", "NO THANKS", ui::kCenter, {260, 70}, {0, -250},
                                 [offer = Ref<GameObject>(offer)] {
                                     if (GameObject* g = offer.get()) g->setActive(false);
                                 },
                                 {0.3f, 0.3f, 0.35f, 1.0f});
    shortcut(watch, {KeyCode::Return}, {GamepadButton::South});
    shortcut(decline, {KeyCode::Backspace}, {GamepadButton::East});
    ticks(watch);
    ticks(decline);
    page->setActive(false);
}

void buildPausePanel(GameObject* canvas, UIcontrol& c) {
    GameObject* page = ui::panel(canvas, "Pauseset", kDim, ui::kCenter, {0, 0}, {0, 0}, true);
    c.Pauseset = page;
    ui::text(page, "Pausetitle", "PAUSED", ui::kCenter, {600, 100}, {0, 180}, 72);
    Button* resume = ui::button(page, "Resumebutton", "RESUME", ui::kCenter, {320, 90}, {0, 20}, [] {
        if (UIcontrol::Obj) UIcontrol::Obj->Hidepauseset();
    });
    shortcut(resume, {KeyCode::Return}, {GamepadButton::Start, GamepadButton::South});
    bound(resume, Desktopsettings::kPause, false);
    Button* home = ui::button(page, "Homebutton", "MENU", ui::kCenter, {320, 90}, {0, -100}, [] {
        if (UIcontrol::Obj) UIcontrol::Obj->Gotohomenow();
    });
    ticks(resume);
    ticks(home);
    // Look sensitivity, 0 to 10 (the follow camera's table), saved as it changes.
    ui::text(page, "Sensitivitylabel", "LOOK SENSITIVITY", ui::kCenter, {600, 50}, {0, -200}, 28);
    Image* track = ui::image(page, "Sensitivityslider", {1, 1, 1, 0.25f}, ui::kCenter, {480, 36}, {0, -250});
    auto* slider = track->gameObject().addComponent<Slider>();
    slider->setMaxValue(10.0f);
    slider->setWholeNumbers(true);
    Image* fill =
        ui::image(&track->gameObject(), "Sensitivityfill", {1.0f, 0.78f, 0.2f, 1.0f}, ui::kLeft, {0, 36}, {0, 0});
    fill->raycastTarget = false;
    slider->fillRect = &fill->rect();
    // On the canvas, which wakes with the scene: on the hidden panel it would read the saved
    // value only when the panel is first opened.
    auto* sensitivity = canvas->addComponent<Checkslidervalue>();
    sensitivity->Slidervalue = slider;
    slider->onValueChanged.push_back([sensitivity](float) { sensitivity->CheckSlidervaluefunc(); });
    // The match's seed in small print: --seed with it plays this match again.
    ui::text(page, "Seedtext", "SEED " + std::to_string(Engine::current().config().seed), ui::kBottom, {900, 40},
             {0, 36}, 22, {1, 1, 1, 0.6f});
    page->setActive(false);
}

// Anchored to the screen's corners, so a wider phone spreads the thumb clusters apart. Positions
// are the widgets' centres from their anchor, in 1280 x 720 canvas units.
constexpr Vec2 kStick{200, 200};  // both joysticks, from the bottom left
constexpr float kStickSize = 270.0f;
constexpr Vec2 kMainButton{-215, 215};  // fire on foot, jump-out while aboard, from the bottom right
constexpr float kMainButtonSize = 170.0f;
constexpr Vec4 kFireColour{0.75f, 0.16f, 0.12f, 0.7f};

// Every frame the pulse is on, the refill meter swells and settles a little, 1.5 times a second.
Animator::PoseDriver refillPulse() {
    return [phase = 0.0f](Animator& pulse, float dt) mutable {
        phase = std::fmod(phase + dt * 1.5f, 1.0f);
        float s = 1.0f + 0.12f * (0.5f - 0.5f * std::cos(6.2831853f * phase));
        pulse.transform().setLocalScale(Vec3(s, s, 1.0f));
    };
}

// Gliding set: the jump-out button, the gliding stick, the auto-dive countdown. Returns the
// countdown text, which the match controller hands to the transport.
Text* buildFlightControls(GameObject* all, UIcontrol& c) {
    GameObject* fly = ui::group(all, "Playerflycontrols");
    c.Playerflycontrols = fly;
    Text* countdown = ui::text(fly, "Autodivetext", "", ui::kTop, {760, 50}, {0, -175}, 34, kAccent);
    Button* jumpOut = ui::roundButton(
        fly, "Playerjumpbutton", "JUMP", ui::kBottomRight, kMainButtonSize, kMainButton,
        [] {
            if (UIcontrol::Obj) UIcontrol::Obj->Makeplayerjump();
        },
        {0.16f, 0.45f, 0.85f, 0.75f}, 40);
    c.Playerjumpbutton = &jumpOut->gameObject();
    shortcut(jumpOut, {}, {GamepadButton::South});
    bound(jumpOut, Desktopsettings::kJump);
    // The gliding stick: Sidecount 1, so pressing it does not count as the tutorial's first step.
    GameObject* flyStick = ui::joystick(fly, "FlyJoystick", ui::kBottomLeft, kStickSize, kStick);
    auto* stick = flyStick->addComponent<Virtualjoystick>();
    stick->Sidecount = 1;
    c.FlyJoystickref = stick;
    flyStick->setActive(false);  // shown by the jump out
    fly->setActive(false);       // shown by the transport
    return countdown;
}

// On-foot set: the stick on the left thumb; fire with the stance, sight, mode and item buttons
// around it on the right thumb; the refill meter beside the health bar.
void buildOnFootControls(GameObject* all, UIcontrol& c) {
    GameObject* onFoot = ui::group(all, "Playercontroset");
    c.Playercontroset = onFoot;

    // A dot in the middle and four ticks round it, 15 pixels out at rest.
    Image* crosshair = ui::image(onFoot, "Crosshair", {1, 1, 1, 0.9f}, ui::kCenter, {4, 4}, {0, 0});
    crosshair->sprite = ui::disc();
    crosshair->raycastTarget = false;
    c.Crosshair = crosshair;
    auto* aim = crosshair->gameObject().addComponent<Crosshair>();
    aim->CrosshairName = "Ticks";
    aim->defaultSpread = 15.0f;
    aim->spreadSpeed = 0.2f;
    const Vec2 ticks[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const Vec2& up : ticks) {
        const Vec2 size = up.x != 0.0f ? Vec2(12, 3) : Vec2(3, 12);
        Image* tick =
            ui::image(&crosshair->gameObject(), "Crosshairpart", {1, 1, 1, 0.9f}, ui::kCenter, size, up * 15.0f);
        tick->raycastTarget = false;
        aim->parts.push_back({tick, up});
    }

    c.Playercontroljoystickref = ui::joystick(onFoot, "PlayercontrolJoystick", ui::kBottomLeft, kStickSize, kStick)
                                     ->addComponent<Virtualjoystick>();

    auto hud = [](void (UIcontrol::*operation)()) {
        return [operation] {
            if (UIcontrol* controller = UIcontrol::Obj) (controller->*operation)();
        };
    };
    // Held buttons act on press and release.
    Button* fire = ui::roundButton(onFoot, "Shootbutton", "FIRE", ui::kBottomRight, kMainButtonSize, kMainButton, {},
                                   kFireColour, 40);
    fire->onPointerDown.push_back(hud(&UIcontrol::Shootnow));
    fire->onPointerUp.push_back(hud(&UIcontrol::Stopshootnow));
    c.Shootbutton = &fire->gameObject();
    shortcut(fire, {}, {}, GamepadAxis::RightTrigger, 0);
    Button* jump = ui::roundButton(onFoot, "Jumpbutton", "JUMP", ui::kBottomRight, 110, {-70, 80}, {});
    jump->onPointerDown.push_back(hud(&UIcontrol::CheckJumpfunc));
    jump->onPointerUp.push_back(hud(&UIcontrol::DisableJumpe));
    c.Jumpbutton = &jump->gameObject();
    // The jump key presses the button as well as jumping, so what listens to the button hears it.
    shortcut(jump, {KeyCode::Space}, {GamepadButton::South});

    struct Tap {
        const char* name;
        const char* label;
        float size;
        Vec2 position;
        void (UIcontrol::*operation)();
        std::string_view action;
        GamepadButton pad;
        int capturedMouseButton = -1;
    };
    const Tap taps[] = {
        {"Crouchbutton",
         "CROUCH",
         100,
         {-250, 62},
         &UIcontrol::CheckCrouchStatus,
         Desktopsettings::kCrouch,
         GamepadButton::East},
        {"Pronebutton",
         "PRONE",
         100,
         {-370, 62},
         &UIcontrol::CheckProneStatus,
         Desktopsettings::kProne,
         GamepadButton::DPadDown},
        // A captured mouse zooms with its right button, as shooters on a desktop do.
        {"Zoombutton",
         "ZOOM",
         100,
         {-70, 225},
         &UIcontrol::CheckZoomstatus,
         Desktopsettings::kZoom,
         GamepadButton::LeftShoulder,
         1},
        {"Combatbutton",
         "GUN",
         100,
         {-70, 355},
         &UIcontrol::CheckChangemodenow,
         Desktopsettings::kGun,
         GamepadButton::North},
    };
    for (const Tap& tap : taps) {
        Button* b =
            ui::roundButton(onFoot, tap.name, tap.label, ui::kBottomRight, tap.size, tap.position, hud(tap.operation));
        shortcut(b, {}, {tap.pad}, GamepadAxis::Count, tap.capturedMouseButton);
        bound(b, tap.action);
    }

    // Items with their counts.
    Button* grenade = ui::roundButton(onFoot, "Grenadebutton", "GRENADE", ui::kBottomRight, 96, {-380, 215},
                                      hud(&UIcontrol::CheckGrenadefunc));
    c.Avalialbegrenadestext = ui::badge(grenade, "Avalialbegrenadestext");
    shortcut(grenade, {}, {GamepadButton::RightShoulder});
    bound(grenade, Desktopsettings::kGrenade);
    Button* kit = ui::roundButton(onFoot, "Medikitbutton", "MEDKIT", ui::kBottomRight, 96, {-250, 395},
                                  hud(&UIcontrol::Usehealthkitnow), {0.1f, 0.45f, 0.2f, 0.65f});
    c.Totalhealthkitscollectedtext = ui::badge(kit, "Totalhealthkitscollectedtext", {0.15f, 0.6f, 0.25f, 0.95f});
    shortcut(kit, {}, {GamepadButton::West});
    bound(kit, Desktopsettings::kMedkit);

    // The refill meter fills from the bottom over ten minutes; a tap turns it into health.
    Button* refillButton = ui::roundButton(onFoot, "Healthrefillbutton", "", ui::kTopLeft, 70, {425, -48},
                                           hud(&UIcontrol::Healthrefilltimerfunc));
    shortcut(refillButton, {}, {GamepadButton::DPadRight});
    bound(refillButton, Desktopsettings::kRefill);
    Image* refill = ui::image(&refillButton->gameObject(), "Helathfilltimerimage", {0.3f, 0.75f, 1.0f, 0.9f},
                              ui::kCenter, {58, 58}, {0, 0});
    refill->sprite = ui::disc();
    refill->fillMethod = Image::FillMethod::Vertical;
    refill->setFillAmount(0.0f);
    refill->raycastTarget = false;
    c.Helathfilltimerimage = refill;
    ui::text(&refillButton->gameObject(), "Healthrefilllabel", "+", ui::kCenter, {70, 70}, {0, 2}, 44);
    Animator* pulse = refill->gameObject().addComponent<Animator>();
    pulse->poseDriver = refillPulse();
    c.Healthbarfillanimator = pulse;

    // Lights up when a bot's shot hits the player, on a circle round the crosshair towards the
    // shooter (ahead at the top, behind at the bottom), and goes out by itself.
    // Far enough out to clear the player's own body, which stands left of the crosshair.
    Image* shotAt = ui::image(onFoot, "Bulleticon", {1.0f, 0.15f, 0.1f, 1.0f}, ui::kCenter, {80, 80}, {0, 220});
    shotAt->sprite = ui::glow();
    shotAt->raycastTarget = false;
    shotAt->gameObject().addComponent<Hitindicator>()->Radius = 220.0f;
    shotAt->gameObject().addComponent<Disableit>()->Timedelay = 0.6f;
    shotAt->gameObject().setActive(false);
    c.Bulleticon = &shotAt->gameObject();
    onFoot->setActive(false);  // shown by the landing
}

// The player's own hits: an X on the crosshair for a moment, with a tick of its own. Over the
// on-foot set, so it draws on top of the crosshair.
void buildHitmarker(GameObject* all) {
    GameObject* holder = ui::group(all, "Hitmarker");
    auto* marker = holder->addComponent<Hitmarker>();
    Image* cross = ui::image(holder, "Hitmarkercross", {1.0f, 1.0f, 1.0f, 0.95f}, ui::kCenter, {40, 40}, {0, 0});
    cross->sprite = ui::hitCross();
    cross->raycastTarget = false;
    marker->Marker = &cross->gameObject();
    marker->Soundsource = holder->addComponent<AudioSource>();
    marker->Hitsound = sounds::hitMarker();
    marker->Showtime = 0.15f;
}

// The health bar, top left, over every way of moving; the hit flash round the screen's edges.
void buildHealth(GameObject* all, UIcontrol& c) {
    // Short and light, and only round the edges: the middle of the view, where the fight is,
    // keeps its colours.
    GameObject* hit = ui::panel(all, "Hiteffect", {0.85f, 0.05f, 0.05f, 0.45f}, ui::kCenter, {0, 0}, {0, 0}, true);
    hit->getComponent<Image>()->sprite = ui::vignette();
    hit->getComponent<Image>()->raycastTarget = false;
    hit->addComponent<Disableit>()->Timedelay = 0.15f;
    hit->setActive(false);
    c.Hiteffect = hit;

    GameObject* health = ui::group(all, "Playerhealthsetup");
    c.Playerhealthsetup = health;
    Image* back = ui::image(health, "Healthback", {0, 0, 0, 0.5f}, ui::kTopLeft, {334, 30}, {215, -48});
    back->raycastTarget = false;
    Image* bar = ui::image(health, "Healthvalue", {0.25f, 0.85f, 0.35f, 1.0f}, ui::kTopLeft, {326, 22}, {215, -48});
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->raycastTarget = false;
    c.Healthvalue = bar;
    Text* label = ui::text(health, "Healthlabel", "HEALTH", ui::kTopLeft, {200, 26}, {150, -80}, 20);
    label->alignment = Text::Align::Left;
}

// The play controls by phase, the vehicle groups and the pause button.
void buildControls(GameObject* canvas, UIcontrol& c) {
    GameObject* all = ui::group(canvas, "Allcontrols");
    c.Allcontrols = all;
    buildHealth(all, c);
    c.Autodivetext = buildFlightControls(all, c);
    buildOnFootControls(all, c);
    buildHitmarker(all);

    GameObject* swim = ui::group(all, "Playerswimcontrolset");
    c.Playerswimcontrolset = swim;
    swim->setActive(false);
    // Driving: the bar reads the car's health (the match controller moves it here), and the car
    // package's own pedals and steering.
    GameObject* vehicle = ui::group(all, "Playervehiclecontrolset");
    c.Playervehiclecontrolset = vehicle;
    Text* carHealth = ui::text(vehicle, "Vehiclehealthlabel", "CAR", ui::kTopLeft, {80, 26}, {342, -80}, 20, kAccent);
    carHealth->alignment = Text::Align::Right;
    GameObject* rcc = ui::group(all, "Rccsetup");
    c.Rccsetup = rcc;
    sdk::car::buildControlPanel(*rcc);
    auto hud = [](void (UIcontrol::*operation)()) {
        return [operation] {
            if (UIcontrol* controller = UIcontrol::Obj) (controller->*operation)();
        };
    };
    Button* getIn =
        ui::button(all, "Getinbutton", "GET IN", ui::kRight, {160, 80}, {-120, 120}, hud(&UIcontrol::Getinvehicle));
    Button* getOut = ui::button(all, "Getoutbutton", "GET OUT", ui::kRight, {160, 80}, {-120, 120},
                                hud(&UIcontrol::Getoutofvehicle));
    // On foot only: the car comes to where the player walks.
    Button* callCar = ui::roundButton(c.Playercontroset.get(), "Getvehiclebutton", "CAR", ui::kTopLeft, 80, {90, -145},
                                      hud(&UIcontrol::Getvechiclenow));
    // Only one of getting in and out shows at a time, so they share their keys.
    shortcut(getIn, {}, {GamepadButton::DPadUp});
    shortcut(getOut, {}, {GamepadButton::DPadUp});
    shortcut(callCar, {}, {GamepadButton::DPadLeft});
    bound(getIn, Desktopsettings::kVehicle);
    bound(getOut, Desktopsettings::kVehicle);
    bound(callCar, Desktopsettings::kCallcar);
    c.Getinbutton = &getIn->gameObject();
    c.Getoutbutton = &getOut->gameObject();
    c.Getvehiclebutton = &callCar->gameObject();

    // The overhead map camera's picture, under the health bar where no thumb rests.
    GameObject* map = ui::panel(all, "Minimap", {0, 0, 0, 0.55f}, ui::kTopLeft, {164, 164}, {245, -195});
    map->getComponent<Image>()->raycastTarget = false;
    GameObject* view = ui::group(map, "Minimapview");
    view->getComponent<RectTransform>()->sizeDelta = {-8, -8};
    auto* picture = view->addComponent<RawImage>();
    picture->texture = minimapTexture();
    picture->raycastTarget = false;
    // The markers' circle: icons of those farther away are pinned on it.
    Image* edge = ui::image(map, "Minimaprange", {1, 1, 1, 0.35f}, ui::kCenter, {142, 142}, {0, 0});
    edge->sprite = ui::ring();
    edge->raycastTarget = false;
    // The map turns with the player, who is always at its middle, facing up.
    Image* you = ui::image(map, "Minimapplayer", {1, 1, 1, 0.95f}, ui::kCenter, {12, 12}, {0, 0});
    you->sprite = ui::disc();
    you->raycastTarget = false;

    Button* pause = ui::roundButton(
        all, "Pausebutton", "II", ui::kTopRight, 70, {-55, -50},
        [] {
            if (UIcontrol::Obj) UIcontrol::Obj->Showpauseset();
        },
        ui::kRoundButton, 30);
    shortcut(pause, {}, {GamepadButton::Start});
    bound(pause, Desktopsettings::kPause, false);
}

// A counter in a small box: a caption over its value.
Text* counter(GameObject* parent, const std::string& name, const char* caption, Vec2 anchor, Vec2 position,
              Vec4 colour) {
    GameObject* box = ui::panel(parent, name + "Box", {0, 0, 0, 0.45f}, anchor, {130, 62}, position);
    box->getComponent<Image>()->raycastTarget = false;
    ui::text(box, name + "Caption", caption, ui::kTop, {130, 22}, {0, -12}, 16, {0.8f, 0.85f, 0.9f, 1.0f});
    return ui::text(box, name, "0", ui::kBottom, {130, 40}, {0, 20}, 32, colour);
}

// Counters, the elimination line, the coin balance.
void buildStatus(GameObject* canvas, UIcontrol& c) {
    c.Totalplayersalive = counter(canvas, "Totalplayersalive", "ALIVE", ui::kTop, {-72, -44}, {1, 1, 1, 1});
    c.Totalenemiesskilledbyplayer =
        counter(canvas, "Totalenemiesskilledbyplayer", "KILLS", ui::kTop, {72, -44}, kAccent);
    Image* coin = ui::image(canvas, "Coinicon", kAccent, ui::kTopRight, {30, 30}, {-265, -50});
    coin->sprite = ui::disc();
    coin->raycastTarget = false;
    Text* coins = ui::text(canvas, "Totalcoinstext", "0", ui::kTopRight, {130, 44}, {-170, -50}, 30, kAccent);
    coins->alignment = Text::Align::Left;
    c.Totalcoinstext = coins;
    // Each line stays a few seconds.
    GameObject* feed = ui::panel(canvas, "Killedtextonscreen", {0, 0, 0, 0.4f}, ui::kTop, {560, 42}, {0, -118});
    feed->getComponent<Image>()->raycastTarget = false;
    feed->addComponent<Disableit>()->Timedelay = 4.0f;
    c.Killedtextonscreen = feed;
    c.Eliminatedtext = ui::text(feed, "Eliminatedtext", "", ui::kCenter, {560, 42}, {0, 0}, 24);
    feed->setActive(false);
    GameObject* alert = ui::panel(canvas, "Chopperalertmessageobj", kDim, ui::kTop, {600, 60}, {0, -230});
    alert->getComponent<Image>()->raycastTarget = false;
    c.Chopperalertmessageobj = alert;
}

// Under everything else: the sniper scope fills the middle of the view.
void buildSights(GameObject* canvas, UIcontrol& c) {
    Image* scope = ui::image(canvas, "Sniperscope", {1, 1, 1, 1}, ui::kCenter, {256, 256}, {0, 0});
    scope->raycastTarget = false;
    // Drawn at its picture's size and scaled up to most of the view's height; the dark round the
    // lens carries on past the picture's sides to the screen's edges.
    scope->transform().setLocalScale(Vec3(2.65f, 2.65f, 1.0f));
    struct Side {
        const char* name;
        Vec2 anchor, pivot, size;
    };
    const Side sides[] = {
        {"Scopeleft", ui::kLeft, {1.0f, 0.5f}, {800, 1200}},
        {"Scoperight", ui::kRight, {0.0f, 0.5f}, {800, 1200}},
        {"Scopetop", ui::kTop, {0.5f, 0.0f}, {256, 800}},
        {"Scopebottom", ui::kBottom, {0.5f, 1.0f}, {256, 800}},
    };
    for (const Side& side : sides) {
        Image* dark =
            ui::image(&scope->gameObject(), side.name, pictures::kScopeSurround, side.anchor, side.size, {0, 0});
        dark->rect().pivot = side.pivot;
        dark->raycastTarget = false;
    }
    scope->gameObject().setActive(false);
    c.Sniperscope = scope;
}

// Over everything: the loading overlay with a tip.
void buildLoading(GameObject* canvas, UIcontrol& c) {
    GameObject* loading =
        ui::panel(canvas, "Loadingset", {0.05f, 0.07f, 0.1f, 1.0f}, ui::kCenter, {0, 0}, {0, 0}, true);
    ui::text(loading, "Loadingtitle", "LOADING", ui::kCenter, {600, 100}, {0, 60}, 64);
    c.Loadingtext = ui::text(loading, "Loadingtext", "", ui::kCenter, {1100, 60}, {0, -60}, 28);
    c.Loadingset = loading;
    loading->setActive(false);
}

}  // namespace

namespace {

// A part of the transport's look, on its layer.
GameObject* transportPart(Transform& parent, const char* name, MeshPtr mesh) {
    GameObject* part = GameObject::create(name, &parent);
    part->setLayer(layers::kThrown);
    part->addComponent<MeshRenderer>()->setMesh(std::move(mesh));
    return part;
}

// A rescue-yellow helicopter, nose along +z, in two meshes (two draw calls): the body and the
// rotor. From the camera above the player the turning blades let the island show through where a
// solid hull would hide it.
void addTransportLook(GameObject& transport) {
    const Vec4 hull{0.93f, 0.66f, 0.16f, 1.0f}, dark{0.16f, 0.17f, 0.2f, 1.0f}, glass{0.2f, 0.32f, 0.42f, 1.0f};
    auto at = [](const Vec3& position, const Vec3& turn = Vec3(0.0f)) {
        return math::trs(position, math::euler(turn.x, turn.y, turn.z), Vec3(1.0f));
    };
    MeshBuilder body;
    body.addCapsule(1.7f, 8.0f, hull, at(Vec3(0.0f), {90, 0, 0}), 12, 6);
    body.addBox(Vec3(2.6f, 1.4f, 1.6f), glass, at({0.0f, 0.6f, 3.1f}, {-20, 0, 0}));   // cockpit
    body.addBox(Vec3(0.6f, 0.7f, 7.5f), hull, at({0.0f, 0.5f, -7.2f}));                // tail boom
    body.addBox(Vec3(0.2f, 2.2f, 1.3f), hull, at({0.0f, 1.6f, -10.5f}, {-15, 0, 0}));  // fin
    body.addBox(Vec3(0.1f, 2.4f, 0.3f), dark, at({0.35f, 1.6f, -10.6f}));              // tail rotor
    body.addCylinder(0.3f, 0.9f, dark, at({0.0f, 2.0f, 0.0f}), 8);                     // mast
    for (float side : {-1.0f, 1.0f}) {
        body.addBox(Vec3(0.2f, 0.2f, 6.5f), dark, at({1.3f * side, -2.2f, 0.3f}));  // skid
        for (float z : {-1.5f, 2.0f}) body.addBox(Vec3(0.15f, 0.9f, 0.15f), dark, at({1.15f * side, -1.7f, z}));
    }
    transportPart(transport.transform(), "Body", body.build());

    MeshBuilder blades;
    for (float yaw : {0.0f, 90.0f}) blades.addBox(Vec3(0.45f, 0.08f, 15.0f), dark, at(Vec3(0.0f), {0, yaw, 0}));
    GameObject* rotor = transportPart(transport.transform(), "Rotor", blades.build());
    rotor->transform().setLocalPosition(Vec3(0.0f, 2.5f, 0.0f));
    // Slow enough to read as turning at 60 frames a second rather than strobing.
    rotor->addComponent<Animator>()->poseDriver = [turn = 0.0f](Animator& a, float dt) mutable {
        turn = std::fmod(turn + dt * 500.0f, 360.0f);
        a.transform().setLocalRotation(math::euler(0.0f, turn, 0.0f));
    };
}

// The drop transport: flies along -X at 170 over the island (high enough for a glide of about
// 25 s down, see the player's flight mass), its pass of releases (about 400 units) over land; the
// start-up draws its z.
// Gives its drop point, where the player rides until the jump.
Vec3 buildTransport() {
    GameObject* transport = GameObject::create("Transport");
    transport->setLayer(layers::kThrown);
    transport->transform().setPositionAndRotation(Vec3(400.0f, 170.0f, 500.0f), math::euler(0.0f, -90.0f, 0.0f));
    addTransportLook(*transport);
    // The rotor, loud overhead and fading with distance; the transport starts it as it sets off.
    auto* rotor = transport->addComponent<AudioSource>();
    rotor->clip = sounds::rotorLoop();
    rotor->loop = true;
    rotor->volume = 0.7f;
    rotor->spatialBlend = 1.0f;
    rotor->minDistance = 20.0f;
    rotor->maxDistance = 600.0f;
    auto* tram = transport->addComponent<Trammovement>();
    GameObject* drop = GameObject::create("Dropposition", &transport->transform());
    drop->transform().setLocalPosition(Vec3(0.0f, -3.0f, -4.0f));
    tram->Playerpos = drop;
    return drop->transform().position();
}

}  // namespace

// The battle scene, in steps that a background load spreads over frames: the match controller
// and the HUD it drives; the island; the pool and the pickups; the navigation, the transport,
// the player and the car.
engine::SceneSteps mainSceneSteps() {
    auto built = std::make_shared<island::Built>();
    return {
        [](Scene&) {
            // First, so that everything built after it can register.
            GameObject::create("Allitemscontainer")->addComponent<Allitemscontainer>();
            GameObject* events = GameObject::create("EventSystem");
            EventSystem* eventSystem = events->addComponent<EventSystem>();

            GameObject* canvas = ui::canvas("HUD");
            // The saved settings in force before anything reads them.
            canvas->addComponent<Desktopsettings>();
            auto* controller = canvas->addComponent<UIcontrol>();
            UIcontrol& c = *controller;
            c.eventSystem = eventSystem;
            c.AllLevelTimervalues = {0, 300, 600, 900, 900};  // index = mission number
            c.RandomLoadingtexts = kLoadingTips;
            c.onlinePlayerNamesList = onlinePlayerNamesList();
            c.Allsniperscopes = pictures::sniperScopes();
            c.Othersoundclips = {sounds::zoomOff(), sounds::zoomOn(), sounds::levelComplete(), sounds::levelFail(),
                                 sounds::revivePage()};

            auto* ambience = canvas->addComponent<AudioSource>();
            ambience->clip = sounds::battleAmbience();
            ambience->loop = true;
            ambience->volume = 0.4f;
            c.Ambiencesource = ambience;
            c.Othersoundsource = canvas->addComponent<AudioSource>();

            GameObject* botAnimator = GameObject::create("Botanimatorholder");
            botAnimator->addComponent<Sharedanimatorcontroller>()->makeDriver = characters::makeBotPose;
            c.Runtimeanimatorcontorller = botAnimator;

            buildSights(canvas, c);
            buildControls(canvas, c);
            buildStatus(canvas, c);
            buildTutorial(canvas);
            buildPausePanel(canvas, c);
            buildRevivePage(canvas, c);
            buildResultPage(canvas, c);
            buildLoading(canvas, c);
        },
        [built](Scene&) {
            // Fog on; the glide opens it to 1100 and landing closes it to 300 again.
            FogSettings& fog = RenderSettings::fog();
            fog.enabled = true;
            fog.color = {0.72f, 0.80f, 0.88f, 1.0f};
            fog.startDistance = 50.0f;
            fog.endDistance = 300.0f;
            *built = island::build();
            // Thrown things (grenades, shells, falling bodies, the transport) pass the player and each other.
            Physics::ignoreLayerCollision(layers::kThrown, layers::kPlayer);
            Physics::ignoreLayerCollision(layers::kThrown, layers::kThrown);
            // Bots' bodies pass each other: crowds of hit boxes would otherwise pair up by the hundred
            // (queries still meet them all).
            Physics::ignoreLayerCollision(layers::kBot, layers::kBot);
        },
        [built](Scene&) {
            buildPool();
            pickups::build(*built);
        },
        [built](Scene&) {
            buildBattleNavigation(*built);
            const Vec3 dropPoint = buildTransport();
            // The chosen character, on board at the drop point: the transport carries it from there
            // until the jump.
            GameObject* spawner = GameObject::create("Playerspawner");
            spawner->transform().setPosition(dropPoint);
            spawner->addComponent<Createplayernow>()->Currneobjecttype = Objecttype::Player;
            // The chosen car, parked out of sight until the player calls it to a station.
            buildPlayerCar();
        },
    };
}

}  // namespace kestrel::content
