#include "content/Nicknames.h"
#include "content/Pictures.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Ui.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "content/bots/BotPrefabs.h"
#include "content/characters/BotPose.h"
#include "content/world/Island.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Sharedanimatorcontroller.h"
#include "game/flight/Trammovement.h"
#include "game/world/Disableit.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "content/world/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "game/flight/Startonfoot.h"
#include "game/match/Createplayernow.h"
#include "game/match/UIcontrol.h"
#include "engine/ui/Slider.h"
#include "game/player/Checkslidervalue.h"
#include "game/player/Virtualjoystick.h"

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
    page->setActive(false);
}

void buildRevivePage(GameObject* canvas, UIcontrol& c) {
    GameObject* page = ui::panel(canvas, "Resumepageset", kDim, ui::kCenter, {0, 0}, {0, 0}, true);
    c.Resumepageset = page;
    ui::text(page, "Revivetitle", "REVIVE?", ui::kCenter, {600, 90}, {0, 220}, 64, kAccent);
    Image* ring = ui::image(page, "Resumefillimg", kAccent, ui::kCenter, {220, 220}, {0, 40});
    ring->fillMethod = Image::FillMethod::Radial360;
    c.Resumefillimg = ring;
    ui::button(page, "Watchvideobutton", "WATCH VIDEO", ui::kCenter, {360, 90}, {0, -150}, [] {
        if (UIcontrol::Obj) UIcontrol::Obj->Watchvideobuttonclicked();
    });
    ui::button(
        page, "Nothanksbutton", "NO THANKS", ui::kCenter, {260, 70}, {0, -260},
        [] {
            if (!UIcontrol::Obj) return;
            UIcontrol::Obj->HideResumepage();
            UIcontrol::Obj->ShowLevelFail();
        },
        {0.3f, 0.3f, 0.35f, 1.0f});
    page->setActive(false);
}

void buildPausePanel(GameObject* canvas, UIcontrol& c) {
    GameObject* page = ui::panel(canvas, "Pauseset", kDim, ui::kCenter, {0, 0}, {0, 0}, true);
    c.Pauseset = page;
    ui::text(page, "Pausetitle", "PAUSED", ui::kCenter, {600, 100}, {0, 180}, 72);
    ui::button(page, "Resumebutton", "RESUME", ui::kCenter, {320, 90}, {0, 20}, [] {
        if (UIcontrol::Obj) UIcontrol::Obj->Hidepauseset();
    });
    ui::button(page, "Homebutton", "MENU", ui::kCenter, {320, 90}, {0, -100}, [] {
        if (UIcontrol::Obj) UIcontrol::Obj->Gotohomenow();
    });
    // Look sensitivity, 0 to 10 (the follow camera's table), saved as it changes.
    ui::text(page, "Sensitivitylabel", "LOOK SENSITIVITY", ui::kCenter, {600, 50}, {0, -200}, 28);
    Image* track = ui::image(page, "Sensitivityslider", {1, 1, 1, 0.25f}, ui::kCenter, {480, 36}, {0, -250});
    auto* slider = track->gameObject().addComponent<Slider>();
    slider->setMaxValue(10.0f);
    slider->setWholeNumbers(true);
    Image* fill = ui::image(&track->gameObject(), "Sensitivityfill", {1.0f, 0.78f, 0.2f, 1.0f}, ui::kLeft, {0, 36}, {0, 0});
    fill->raycastTarget = false;
    slider->fillRect = &fill->rect();
    auto* sensitivity = track->gameObject().addComponent<Checkslidervalue>();
    sensitivity->Slidervalue = slider;
    slider->onValueChanged.push_back([sensitivity](float) { sensitivity->CheckSlidervaluefunc(); });
    page->setActive(false);
}

// The play controls. Their buttons' operations come with the player; the groups exist now so
// the match controller can show and hide them.
void buildControls(GameObject* canvas, UIcontrol& c) {
    GameObject* all = ui::group(canvas, "Allcontrols");
    c.Allcontrols = all;

    GameObject* fly = ui::group(all, "Playerflycontrols");
    c.Playerflycontrols = fly;
    c.Playerjumpbutton = &ui::button(fly, "Playerjumpbutton", "JUMP", ui::kBottomRight, {180, 180}, {-150, 150}, {})
                              ->gameObject();
    // The gliding stick: Sidecount 1, so pressing it does not count as the tutorial's first step.
    auto* flyStick = ui::joystick(fly, "FlyJoystick", ui::kBottomLeft, 260, {190, 190})->addComponent<Virtualjoystick>();
    flyStick->Sidecount = 1;
    c.FlyJoystickref = flyStick;
    fly->setActive(false);

    GameObject* onFoot = ui::group(all, "Playercontroset");
    c.Playercontroset = onFoot;
    GameObject* health = ui::group(onFoot, "Playerhealthsetup");
    c.Playerhealthsetup = health;
    ui::image(health, "Healthback", {0, 0, 0, 0.5f}, ui::kTopLeft, {330, 28}, {200, -40});
    Image* bar = ui::image(health, "Healthvalue", {0.25f, 0.85f, 0.35f, 1.0f}, ui::kTopLeft, {320, 20}, {200, -40});
    bar->fillMethod = Image::FillMethod::Horizontal;
    c.Healthvalue = bar;
    Image* refill = ui::image(health, "Helathfilltimerimage", {0.3f, 0.7f, 1.0f, 1.0f}, ui::kTopLeft, {320, 8}, {200, -62});
    refill->fillMethod = Image::FillMethod::Horizontal;
    refill->setFillAmount(0.0f);
    c.Helathfilltimerimage = refill;
    c.Healthbarfillanimator = refill->gameObject().addComponent<Animator>();
    c.Playercontroljoystickref =
        ui::joystick(onFoot, "PlayercontrolJoystick", ui::kBottomLeft, 260, {190, 190})->addComponent<Virtualjoystick>();
    GameObject* hit = ui::panel(onFoot, "Hiteffect", {0.8f, 0.0f, 0.0f, 0.25f}, ui::kCenter, {0, 0}, {0, 0}, true);
    hit->getComponent<Image>()->raycastTarget = false;
    hit->setActive(false);
    c.Hiteffect = hit;
    // Lights up when a bot's shot hits the player, and fades by itself.
    Image* shotAt = ui::image(onFoot, "Bulleticon", {1.0f, 0.25f, 0.2f, 0.9f}, ui::kTop, {60, 60}, {0, -120});
    shotAt->raycastTarget = false;
    shotAt->gameObject().addComponent<Disableit>()->Timedelay = 0.5f;
    shotAt->gameObject().setActive(false);
    c.Bulleticon = &shotAt->gameObject();

    c.Avalialbegrenadestext = ui::text(onFoot, "Avalialbegrenadestext", "0", ui::kBottomRight, {60, 40}, {-330, 330}, 28);
    c.Totalhealthkitscollectedtext =
        ui::text(onFoot, "Totalhealthkitscollectedtext", "0", ui::kBottomRight, {60, 40}, {-450, 330}, 28);

    GameObject* swim = ui::group(all, "Playerswimcontrolset");
    c.Playerswimcontrolset = swim;
    swim->setActive(false);
    GameObject* vehicle = ui::group(all, "Playervehiclecontrolset");
    c.Playervehiclecontrolset = vehicle;
    c.Rccsetup = ui::group(all, "Rccsetup");
    c.Getinbutton = &ui::button(all, "Getinbutton", "GET IN", ui::kRight, {160, 80}, {-120, 120}, {})->gameObject();
    c.Getoutbutton = &ui::button(all, "Getoutbutton", "GET OUT", ui::kRight, {160, 80}, {-120, 120}, {})->gameObject();
    c.Getvehiclebutton = &ui::button(all, "Getvehiclebutton", "CAR", ui::kRight, {120, 80}, {-120, 20}, {})->gameObject();

    ui::button(all, "Pausebutton", "II", ui::kTopRight, {80, 80}, {-60, -60}, [] {
        if (UIcontrol::Obj) UIcontrol::Obj->Showpauseset();
    });
}

// Counters, the elimination line, the coin balance.
void buildStatus(GameObject* canvas, UIcontrol& c) {
    c.Totalplayersalive = ui::text(canvas, "Totalplayersalive", "0", ui::kTop, {160, 50}, {-90, -40}, 34);
    c.Totalenemiesskilledbyplayer = ui::text(canvas, "Totalenemiesskilledbyplayer", "0", ui::kTop, {160, 50}, {90, -40}, 34);
    c.Totalcoinstext = ui::text(canvas, "Totalcoinstext", "0", ui::kTopRight, {220, 50}, {-220, -40}, 30, kAccent);
    GameObject* feed = ui::panel(canvas, "Killedtextonscreen", kClear, ui::kTop, {900, 50}, {0, -110});
    c.Killedtextonscreen = feed;
    c.Eliminatedtext = ui::text(feed, "Eliminatedtext", "", ui::kCenter, {900, 50}, {0, 0}, 28);
    feed->setActive(false);
    c.Chopperalertmessageobj = ui::panel(canvas, "Chopperalertmessageobj", kDim, ui::kTop, {600, 60}, {0, -180});
    Image* crosshair = ui::image(canvas, "Crosshair", {1, 1, 1, 0.9f}, ui::kCenter, {8, 8}, {0, 0});
    crosshair->raycastTarget = false;
    c.Crosshair = crosshair;
    Image* scope = ui::image(canvas, "Sniperscope", {1, 1, 1, 1}, ui::kCenter, {256, 256}, {0, 0});
    scope->raycastTarget = false;
    scope->gameObject().setActive(false);
    c.Sniperscope = scope;

    GameObject* loading = ui::panel(canvas, "Loadingset", {0.05f, 0.07f, 0.1f, 1.0f}, ui::kCenter, {0, 0}, {0, 0}, true);
    ui::text(loading, "Loadingtitle", "LOADING", ui::kCenter, {600, 100}, {0, 60}, 64);
    c.Loadingtext = ui::text(loading, "Loadingtext", "", ui::kCenter, {1100, 60}, {0, -60}, 28);
    c.Loadingset = loading;
    loading->setActive(false);
}

}  // namespace

namespace {

// The drop transport: flies along -X at about 100 over the island; the start-up draws its z.
void buildTransport() {
    GameObject* transport = GameObject::create("Transport");
    transport->setLayer(11);
    transport->transform().setPositionAndRotation(Vec3(480.0f, 100.0f, 500.0f), math::euler(0.0f, -90.0f, 0.0f));
    auto* look = transport->addComponent<MeshRenderer>();
    auto hull = std::make_shared<Material>();
    hull->color = {0.35f, 0.38f, 0.42f, 1.0f};
    look->materials = {hull};
    look->setMesh(MeshBuilder::box(Vec3(6.0f, 4.0f, 14.0f)));
    auto* tram = transport->addComponent<Trammovement>();
    GameObject* drop = GameObject::create("Dropposition", &transport->transform());
    drop->transform().setLocalPosition(Vec3(0.0f, -3.0f, -4.0f));
    tram->Playerpos = drop;
}

}  // namespace

// The battle scene. The island, the player, the transport and the bots join it as they are
// built; this holds the match controller and the HUD it drives.
void buildMainScene(Scene& /*scene*/) {
    // First, so that everything built after it can register.
    GameObject::create("Allitemscontainer")->addComponent<Allitemscontainer>();
    GameObject* events = GameObject::create("EventSystem");
    EventSystem* eventSystem = events->addComponent<EventSystem>();

    GameObject* canvas = ui::canvas("HUD");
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

    buildControls(canvas, c);
    buildStatus(canvas, c);
    buildPausePanel(canvas, c);
    buildRevivePage(canvas, c);
    buildResultPage(canvas, c);

    // Fog on; the glide opens it to 1100 and landing closes it to 300 again.
    FogSettings& fog = RenderSettings::fog();
    fog.enabled = true;
    fog.color = {0.72f, 0.80f, 0.88f, 1.0f};
    fog.startDistance = 50.0f;
    fog.endDistance = 300.0f;
    const island::Built built = island::build();
    // Thrown things (grenades, shells, falling bodies, the transport) pass the player and each other.
    Physics::ignoreLayerCollision(11, 8);
    Physics::ignoreLayerCollision(11, 11);
    buildPool();
    buildBattleNavigation(built);
    buildTransport();
    // The chosen character, placed on open ground; until the drop transport joins the scene the
    // match starts on foot there.
    GameObject* spawner = GameObject::create("Playerspawner");
    spawner->transform().setPosition(island::openGround() + Vec3(0.0f, 0.1f, 0.0f));
    spawner->addComponent<Createplayernow>()->Currneobjecttype = Objecttype::Player;
    spawner->addComponent<Startonfoot>();
}

}  // namespace kestrel::content
