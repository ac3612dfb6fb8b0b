/*
 * Builds the menu scene's object tree in code and wires its buttons to the page components.
 * buildMenuScene makes the event system and one canvas, then puts the menu group, the header, the
 * settings overlay, the get-ready panel, the name entry and the loading screen on it in that
 * order, so that later ones lie over earlier ones. The helpers create the objects, add the page
 * component and fill in its fields; what a page then does is up to that component. Apart from the
 * name entry's button, the buttons made here find their page through the class's static Obj when
 * clicked. A field that points at something built later, such as Loadingset, is set once that
 * object exists.
 */
#include "content/Content.h"
#include "content/Scenes.h"
#include "content/ServicesPages.h"
#include "content/Sounds.h"
#include "content/Ui.h"
#include "content/menus/MenuLook.h"
#include "content/menus/SettingsExtras.h"
#include "content/menus/ShopPages.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/match/Enterplayername.h"
#include "game/match/Loadinganim.h"
#include "game/match/Premenu.h"
#include "game/menus/Desktopsettings.h"
#include "game/menus/Menupage.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Settingspage.h"
#include "game/player/Checkslidervalue.h"

namespace kestrel::content {

using namespace engine;
using namespace menus;

namespace {

// Pages slide in from the right and out to the left; the settings overlay drops from above.
constexpr Vec2 kPageAway{1400.0f, 0.0f};
constexpr Vec2 kOverlayAway{0.0f, 760.0f};

// The shortcut is a component on the button's own object, so it belongs to that button and needs
// no separate owner. A second call for the same button would add a second component, so pass all
// its keys in one list.
void keys(Button* button, std::initializer_list<KeyCode> list) {
    button->gameObject().addComponent<ButtonShortcut>()->keys = list;
}

// The main menu: the title on the left, the play button and the other ways out on the right.
Menupage* buildMainMenu(GameObject* root, GameObject* canvas) {
    GameObject* page = ui::group(root, "Menupage");
    auto* menu = page->addComponent<Menupage>();
    menu->Setanim = pageAnimator(page, kPageAway);
    menu->Colorvalue = {0.35f, 0.6f, 1.0f, 0.35f};
    Text* title = ui::text(page, "Title", "KESTREL", ui::kLeft, {640, 140}, {380, 120}, 120, kAccent);
    title->bold = true;
    ui::text(page, "Subtitle", "BATTLE ROYALE", ui::kLeft, {640, 60}, {380, 20}, 40);
    ui::text(page, "Tagline", "Drop in. Loot up. Be the last one standing.", ui::kLeft, {640, 40}, {380, -40}, 24,
             {1, 1, 1, 0.7f});

    // The handlers on this page capture nothing. They read Menupage::Obj at the moment of the
    // click and do nothing when it is null, so no pointer to the page is kept in a button.
    Button* play = menuButton(
        page, "Playbutton", "PLAY", ui::kRight, {380, 130}, {-250, 90},
        [] {
            if (Menupage::Obj) Menupage::Obj->ShowChallengespage();
        },
        kAccent, kAccentText);
    keys(play, {KeyCode::Return});
    menuButton(page, "Weaponsbutton", "WEAPONS", ui::kRight, {380, 80}, {-250, -40}, [] {
        if (Menupage::Obj) Menupage::Obj->ShowUpgradenow();
    });
    // This button and the next share one row: their offsets are 194 apart and each is 185 wide,
    // which leaves a gap of 9 and makes the pair 379 wide, in line with the 380 of the buttons
    // above.
    menuButton(
        page, "Leaderboardbutton", "RANKING", ui::kRight, {185, 70}, {-347, -140},
        [] {
            if (Menupage::Obj) Menupage::Obj->Showleaderboard();
        },
        kGrey);
    menuButton(
        page, "Achievementsbutton", "AWARDS", ui::kRight, {185, 70}, {-153, -140},
        [] {
            if (Menupage::Obj) Menupage::Obj->Showachievements();
        },
        kGrey);
    menuButton(
        page, "Settingsbutton", "SETTINGS", ui::kBottomLeft, {220, 70}, {150, 70},
        [] {
            if (Menupage::Obj) Menupage::Obj->ShowSettingsnow();
        },
        kGrey);
    buildServicesMenuButtons(page);
    (void)canvas;
    return menu;
}

// A mission card: its picture, its name and size, and the button that chooses it.
void buildCard(GameObject* page, Missionselectionpage& selection, int number) {
    // Both tables are indexed by number, so it must be 0, 1 or 2. A fourth mission needs a new
    // entry in each, besides a higher limit in the loop that calls this function.
    const char* names[3] = {"SKIRMISH", "SQUAD CLASH", "FULL DROP"};
    const int players[3] = {25, 50, 100};
    // Cards 0, 1 and 2 land at x = -400, 0 and 400. At a width of 350 that leaves 50 between
    // neighbours.
    const float x = -400.0f + 400.0f * float(number);
    GameObject* card =
        ui::panel(page, "Missioncard" + std::to_string(number + 1), kGlass, ui::kCenter, {350, 430}, {x, -10});
    // The animator is stored under the zero-based number, the same index the card's buttons pass
    // to Challengeclicked. Only the object names, the visible label and the picture count from 1.
    selection.Modeanim[std::size_t(number)] = cardAnimator(card);
    Image* picture = ui::image(card, "Picture", {1, 1, 1, 1}, ui::kTop, {330, 200}, {0, -110});
    picture->sprite = missionPicture(number + 1);
    // The picture does not take part in pointer hits, so it cannot catch clicks in front of the
    // card.
    picture->raycastTarget = false;
    Text* label = ui::text(card, "Missionnumber", "MISSION " + std::to_string(number + 1), ui::kTop, {330, 40},
                           {0, -236}, 24, {1, 1, 1, 0.7f});
    label->raycastTarget = false;
    Text* name = ui::text(card, "Missionname", names[number], ui::kTop, {330, 50}, {0, -274}, 36, kAccent);
    name->bold = true;
    ui::text(card, "Players", std::to_string(players[number]) + " PLAYERS", ui::kTop, {330, 40}, {0, -316}, 28);
    // The number is captured by value because the handler runs long after this function has
    // returned.
    menuButton(
        card, "Playmission", "SELECT", ui::kBottom, {300, 70}, {0, 50},
        [number] {
            if (Missionselectionpage::Obj) Missionselectionpage::Obj->Challengeclicked(number);
        },
        kAccent, kAccentText);
    // Only the second and third cards get this button. It has the size, place and handler of the
    // select button, so a click reports the same mission whichever of the two is on top. The whole
    // button object, not just its label, goes into the selection page's field for that card:
    // Mode2WactchVideotext for number 1, Mode3Watchvideotext for number 2.
    if (number == 1 || number == 2) {
        // Over the select button while the mission waits for its video.
        Button* hint = menuButton(
            card, "Watchvideo", "", ui::kBottom, {300, 70}, {0, 50},
            [number] {
                if (Missionselectionpage::Obj) Missionselectionpage::Obj->Challengeclicked(number);
            },
            kGreen);
        // The icon sits at the left edge and the label is shifted 22 to the right of centre to
        // make room for it. The icon ignores the pointer so that the button beneath it gets the
        // click.
        Image* icon = ui::image(&hint->gameObject(), "Videoicon", {1, 1, 1, 1}, ui::kLeft, {44, 44}, {36, 6});
        icon->sprite = videoIcon();
        icon->raycastTarget = false;
        Text* label =
            ui::text(&hint->gameObject(), "Watchvideolabel", "WATCH VIDEO", ui::kCenter, {220, 60}, {22, 6}, 28);
        label->bold = true;
        (number == 1 ? selection.Mode2WactchVideotext : selection.Mode3Watchvideotext) = &hint->gameObject();
    }
    // The lock is created after the select and video buttons, so it comes later among the card's
    // children and lies over them.
    if (number == 2) {
        // The lock covers the card until the second mission is open.
        GameObject* lock = ui::panel(card, "Lock", {0.02f, 0.03f, 0.06f, 0.86f}, ui::kCenter, {0, 0}, {0, 0}, true);
        Image* padlockImage = ui::image(lock, "Padlock", {1, 1, 1, 0.9f}, ui::kCenter, {110, 110}, {0, 40});
        padlockImage->sprite = padlock();
        padlockImage->raycastTarget = false;
        // The plate is 6 taller than the select button and its centre is 3 lower, so it hides that
        // button completely. Move or resize the two together. Its image ignores the pointer, like
        // the padlock's, leaving clicks to the lock's own button.
        GameObject* plate = ui::panel(lock, "Lockplate", {0.1f, 0.11f, 0.15f, 1.0f}, ui::kBottom, {300, 76}, {0, 47});
        plate->getComponent<Image>()->raycastTarget = false;
        ui::text(plate, "Lockhint", "OPEN MISSION 2 FIRST", ui::kCenter, {300, 40}, {0, 0}, 24, {1, 1, 1, 0.8f});
        // Clicks on the locked card still reach the page, which only notes them.
        lock->addComponent<Button>()->onClick.push_back([] {
            if (Missionselectionpage::Obj) Missionselectionpage::Obj->Challengeclicked(2);
        });
        selection.Mode3Lockobj = lock;
    }
}

Missionselectionpage* buildMissionSelection(GameObject* root) {
    GameObject* page = ui::group(root, "Missionselectionpage");
    auto* selection = page->addComponent<Missionselectionpage>();
    selection->Setanim = pageAnimator(page, kPageAway);
    selection->Colorvalue = {1.0f, 0.7f, 0.35f, 0.3f};
    Text* title = ui::text(page, "Title", "SELECT MISSION", ui::kTop, {800, 80}, {0, -120}, 56, kAccent);
    title->bold = true;
    // The page component is handed to each card, which writes its own animator and, for the later
    // cards, its video button and lock into it.
    for (int n = 0; n < 3; ++n) buildCard(page, *selection, n);
    Button* back = menuButton(
        page, "Missionbackbutton", "BACK", ui::kBottomLeft, {200, 70}, {140, 60},
        [] {
            if (Missionselectionpage::Obj) Missionselectionpage::Obj->ShowMenunow();
        },
        kGrey);
    keys(back, {KeyCode::Escape, KeyCode::Backspace});
    menuButton(page, "Missionweaponsbutton", "WEAPONS", ui::kBottomRight, {220, 70}, {-150, 60}, [] {
        if (Missionselectionpage::Obj) Missionselectionpage::Obj->ShowUpgradepage();
    });
    // The list's scroll bar: three cards fit, so it only moves once more missions exist.
    Image* track = ui::image(page, "Scrollbar", {1, 1, 1, 0.12f}, ui::kBottom, {360, 8}, {0, 30});
    auto* bar = track->gameObject().addComponent<Slider>();
    // The bar shows a position but takes no input from the player; the page reaches it through
    // _scrollrectref.
    bar->interactable = false;
    selection->_scrollrectref = bar;
    return selection;
}

// The settings overlay: sound on or off, and the look sensitivity.
Settingspage* buildSettings(GameObject* canvas) {
    GameObject* overlay = ui::panel(canvas, "Settingspage", {0, 0, 0, 0.6f}, ui::kCenter, {0, 0}, {0, 0}, true);
    auto* settings = overlay->addComponent<Settingspage>();
    GameObject* box = ui::panel(overlay, "Settingsbox", {0.07f, 0.1f, 0.17f, 0.97f}, ui::kCenter, {680, 560}, {0, 0});
    // The animator is given the box, not the overlay, so the dark full-screen panel stays in place
    // while the box alone travels the 760 units.
    settings->Setanim = pageAnimator(box, kOverlayAway);
    Text* title = ui::text(box, "Title", "SETTINGS", ui::kTop, {600, 70}, {0, -55}, 48, kAccent);
    title->bold = true;

    Text* sound = ui::text(box, "Soundlabel", "SOUND", ui::kTop, {260, 50}, {-170, -140}, 32);
    sound->alignment = Text::Align::Left;
    // The two sound buttons share one place and size, so they are meant to be shown one at a time.
    // The label gives the present state and the click asks for the opposite: the one reading ON
    // calls Soundofffunc, the one reading OFF calls Soundonfunc. Soundoff and Soundon are
    // therefore named after the action, not the label.
    Button* off = menuButton(
        box, "Soundoffbutton", "ON", ui::kTop, {200, 64}, {170, -140},
        [] {
            if (Settingspage::Obj) Settingspage::Obj->Soundofffunc();
        },
        kGreen);
    Button* on = menuButton(
        box, "Soundonbutton", "OFF", ui::kTop, {200, 64}, {170, -140},
        [] {
            if (Settingspage::Obj) Settingspage::Obj->Soundonfunc();
        },
        kGrey);
    settings->Soundoff = &off->gameObject();
    settings->Soundon = &on->gameObject();

    // A slider with its fill, 0 to max.
    auto slider = [box](const char* name, const char* label, float y, float max, bool whole) {
        Text* caption = ui::text(box, std::string(name) + "label", label, ui::kTop, {560, 50}, {0, y}, 30);
        caption->alignment = Text::Align::Left;
        // The track sits 55 below its caption: with y = -250 the caption is at -250 and the track
        // at -305.
        Image* track = ui::image(box, name, {1, 1, 1, 0.25f}, ui::kTop, {560, 36}, {0, y - 55});
        auto* s = track->gameObject().addComponent<Slider>();
        s->setMaxValue(max);
        s->setWholeNumbers(whole);
        // The fill starts with no width at the track's left edge and is handed to the slider as
        // its fillRect. It ignores the pointer so that presses on the filled part still reach the
        // track, which carries the Slider.
        Image* fill = ui::image(&track->gameObject(), std::string(name) + "fill", kAccent, ui::kLeft, {0, 36}, {0, 0});
        fill->raycastTarget = false;
        s->fillRect = &fill->rect();
        return s;
    };
    // Whole numbers from 0 to 10 give eleven possible settings.
    Slider* look = slider("Sensitivityslider", "LOOK SENSITIVITY", -250, 10.0f, true);
    // On the canvas, which wakes with the scene, so the saved value holds from the start.
    auto* sensitivity = canvas->addComponent<Checkslidervalue>();
    // The slider is assigned before the listener is added, so a change cannot reach
    // CheckSlidervaluefunc while Slidervalue is unset. The listener ignores the float it receives
    // and keeps a plain pointer, which relies on the component staying on the canvas as long as
    // the slider under it.
    sensitivity->Slidervalue = look;
    look->onValueChanged.push_back([sensitivity](float) { sensitivity->CheckSlidervaluefunc(); });

    Button* done = menuButton(
        box, "Closebutton", "DONE", ui::kBottom, {260, 70}, {0, 55},
        [] {
            if (Settingspage::Obj) Settingspage::Obj->ShowMenunow();
        },
        kAccent, kAccentText);
    keys(done, {KeyCode::Escape});
    buildSettingsExtras(box);
    canvas->addComponent<Desktopsettings>();  // the saved settings in force from the start
    return settings;
}

// The first launch's name entry, over everything but the loading screen.
void buildNameEntry(GameObject* canvas, Premenu* premenu) {
    GameObject* panel =
        ui::panel(canvas, "Enterplayername", {0.03f, 0.05f, 0.09f, 1.0f}, ui::kCenter, {0, 0}, {0, 0}, true);
    auto* entry = panel->addComponent<Enterplayername>();
    Text* title = ui::text(panel, "Title", "WHAT SHALL WE CALL YOU?", ui::kCenter, {1000, 80}, {0, 170}, 52, kAccent);
    title->bold = true;
    ui::text(panel, "Hint", "Your name appears in the elimination feed.", ui::kCenter, {1000, 40}, {0, 110}, 26,
             {1, 1, 1, 0.7f});
    GameObject* fieldObject = GameObject::create("Playernamefield", &panel->transform());
    fieldObject->addComponent<RectTransform>()->place(ui::kCenter, {560, 84}, {0, 20});
    fieldObject->addComponent<Image>()->color = {1, 1, 1, 0.12f};
    auto* field = fieldObject->addComponent<InputField>();
    // The limit comes from Enterplayername itself, so the field and the component share one
    // number.
    field->characterLimit = Enterplayername::kMaxNameCharacters;
    field->placeholder = "Tap to type your name";
    field->fontSize = 38.0f;
    field->padding = 20.0f;
    entry->Playernamefield = field;
    // The 3 is part of the text and does not follow any constant. The component gets the warning's
    // whole object rather than its Text.
    Text* warning = ui::text(panel, "Validatetxt", "A name needs at least 3 characters", ui::kCenter, {800, 40},
                             {0, -50}, 28, kRed);
    entry->Validatetxt = &warning->gameObject();
    // This handler holds a Ref to its own entry instead of using a static Obj. The click sound is
    // requested first and regardless; Continuebutton is called only if the Ref still yields an
    // entry.
    Button* next = menuButton(
        panel, "Continuebutton", "CONTINUE", ui::kCenter, {340, 90}, {0, -150},
        [e = Ref<Enterplayername>(entry)] {
            Menupage::Playbuttonsound();
            if (Enterplayername* self = e.get()) self->Continuebutton();
        },
        kAccent, kAccentText);
    keys(next, {KeyCode::Return});
    entry->Premenuref = premenu;
}

// The loading screen, on top of everything.
GameObject* buildLoadingScreen(GameObject* canvas) {
    GameObject* screen =
        ui::panel(canvas, "Loadingset", {0.03f, 0.04f, 0.07f, 1.0f}, ui::kCenter, {0, 0}, {0, 0}, true);
    auto* loading = screen->addComponent<Loadinganim>();
    Image* art = ui::image(screen, "Loadingart", {1, 1, 1, 1}, ui::kCenter, {0, 0}, {0, 0});
    // The zero size given above is only a placeholder, as stretch makes the art fill the screen
    // object.
    art->rect().stretch();
    art->sprite = backdrop("Loadingbg", {0.12f, 0.16f, 0.3f, 1}, {0.02f, 0.02f, 0.05f, 1});
    Text* title = ui::text(screen, "Loadingtitle", "KESTREL", ui::kCenter, {900, 140}, {0, 120}, 120, kAccent);
    title->bold = true;
    loading->_loadingtext = ui::text(screen, "Loadingheadline", " ", ui::kCenter, {900, 60}, {0, 20}, 40);
    loading->__Loadingplayerstext =
        ui::text(screen, "Loadingplayerstext", "0/50", ui::kBottomLeft, {300, 50}, {240, 150}, 32);
    loading->_Loadingnumbertext =
        ui::text(screen, "Loadingnumbertext", "0", ui::kBottomRight, {200, 50}, {-200, 150}, 32);
    // Each figure's caption goes with it (the tutorial's load shows neither).
    ui::text(&loading->__Loadingplayerstext->gameObject(), "Playerslabel", "PLAYERS JOINING", ui::kCenter, {300, 30},
             {0, -32}, 20, {1, 1, 1, 0.6f});
    ui::text(&loading->_Loadingnumbertext->gameObject(), "Percentlabel", "PER CENT", ui::kCenter, {200, 30}, {0, -32},
             20, {1, 1, 1, 0.6f});
    ui::image(screen, "Bartrack", {1, 1, 1, 0.12f}, ui::kBottom, {1000, 22}, {0, 80});
    // The bar has exactly the track's size and place and is created after it, so it covers the
    // track as it fills. Progress is shown through the fill amount, from 0 upwards, and not by
    // changing the width; keep both rectangles equal.
    Image* bar = ui::image(screen, "Progressbar", kAccent, ui::kBottom, {1000, 22}, {0, 80});
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->setFillAmount(0.0f);
    loading->_ProgressBarSlider = bar;
    return screen;
}

}  // namespace

// The menu scene: the pages between matches over one shared background, the header with the
// cash balance, the settings overlay, the first launch's name entry and the loading screen.
void buildMenuScene(Scene& /*scene*/) {
    GameObject::create("EventSystem")->addComponent<EventSystem>();
    GameObject* canvas = ui::canvas("Menucanvas");
    // The background, the pages and the characters hang under this one group, while the header and
    // overlays sit on the canvas beside it. Menupage and Premenu both receive it, so either can
    // switch the whole menu without touching the overlays.
    GameObject* menuset = ui::group(canvas, "Menuset");

    // The shared background and its living glow.
    Image* bg = ui::image(menuset, "Bgimage", {1, 1, 1, 1}, ui::kCenter, {0, 0}, {0, 0});
    bg->rect().stretch();
    bg->raycastTarget = false;
    Image* glow = ui::image(menuset, "Bganim", {1, 1, 1, 0.3f}, ui::kCenter, {1500, 1100}, {-200, 0});
    glow->sprite = ui::glow();
    glow->raycastTarget = false;
    driftAnimator(&glow->gameObject());

    // The main menu page comes first because the shared background, music, click sound and loading
    // screen are stored in its fields below.
    Menupage* menu = buildMainMenu(menuset, canvas);
    menu->Menuset = menuset;
    menu->Bgimage = bg;
    menu->Bganim = glow;
    // One background image serves the different pages: the three pictures are made once and kept
    // here, and the image starts with the normal one.
    menu->Normlabg = backdrop("Normlabg", {0.1f, 0.2f, 0.42f, 1}, {0.02f, 0.04f, 0.1f, 1});
    menu->Levelsbg = backdrop("Levelsbg", {0.32f, 0.16f, 0.1f, 1}, {0.05f, 0.03f, 0.06f, 1});
    menu->Upgradebg = backdrop("Upgradebg", {0.08f, 0.22f, 0.2f, 1}, {0.02f, 0.05f, 0.06f, 1});
    bg->sprite = menu->Normlabg;
    buildMissionSelection(menuset);

    // Every page's sounds: the two music loops (one muted at a time) and the click.
    GameObject* sound = GameObject::create("Menusounds");
    // The three sources sit on one object outside the canvas, so hiding menu objects does not
    // affect them. Both loops have the same volume, which keeps the level even when one gives way
    // to the other.
    auto* music = sound->addComponent<AudioSource>();
    music->clip = sounds::menuMusic();
    music->loop = true;
    music->volume = 0.5f;
    auto* selection = sound->addComponent<AudioSource>();
    selection->clip = sounds::selectionMusic();
    selection->loop = true;
    selection->volume = 0.5f;
    auto* click = sound->addComponent<AudioSource>();
    click->clip = sounds::click();
    menu->AudiosourceMenu = music;
    menu->Selectionaudiosource = selection;
    menu->Butttonsound = click;

    // The menu's characters on their stand (the shop's previews fill it); hidden for the name entry.
    GameObject* characters = ui::group(menuset, "Allcharaceters");

    header(canvas);
    buildSettings(canvas);

    // Premenu is built before the name entry, which keeps a pointer to it, and before the loading
    // screen, which is why its Loadingset is filled in only afterwards.
    GameObject* pre = ui::panel(canvas, "Premenu", {0.03f, 0.05f, 0.09f, 1.0f}, ui::kCenter, {0, 0}, {0, 0}, true);
    Text* ready = ui::text(pre, "Readytitle", "GET READY", ui::kCenter, {900, 100}, {0, 40}, 80, kAccent);
    ready->bold = true;
    ui::text(pre, "Readyhint", "Your training flight is about to take off.", ui::kCenter, {1000, 40}, {0, -40}, 28);
    auto* premenu = pre->addComponent<Premenu>();
    premenu->Menuset = menuset;
    premenu->Allcharaceters = characters;

    buildNameEntry(canvas, premenu);
    GameObject* loading = buildLoadingScreen(canvas);
    // Premenu and the main menu share this single loading screen, so a change to its state by one
    // is seen by the other.
    premenu->Loadingset = loading;
    menu->Loadingset = loading;

    // The shop's pages (character, weapon, vehicle) with the other pages, under the header and
    // the overlays; built last, as they find the loading screen by its name.
    buildShopPages(menuset);
}

}  // namespace kestrel::content
