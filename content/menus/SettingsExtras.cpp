/*
 * Rebuilds a settings box in place: it resizes the box, shifts the controls already there into the
 * left half, then adds switches, a volume slider and a column of key rows. One Settingsextras
 * component on the box receives the presses and changes from the new controls, and gets pointers
 * to the texts, slider and key rows in its fields. The old children must be moved before anything
 * new is added, because the loop shifts nearly every child it finds.
 */
#include "content/menus/SettingsExtras.h"

#include "content/Ui.h"
#include "content/menus/MenuLook.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/menus/Desktopsettings.h"
#include "game/menus/Settingsextras.h"

namespace kestrel::content::menus {

using namespace engine;

namespace {

constexpr Vec2 kBox{1200, 690};
constexpr float kLeft = -300.0f;  // the left column's middle
constexpr float kRight = 300.0f;

Text* label(GameObject* box, const std::string& name, const std::string& value, Vec2 position, float size = 30) {
    Text* t = ui::text(box, name, value, ui::kTop, {260, 50}, position, size);
    t->alignment = Text::Align::Left;
    return t;
}

// An ON/OFF switch: the label shows the state, the face its colour.
Text* toggle(GameObject* box, const std::string& name, float y, void (Settingsextras::*operation)(),
             Settingsextras* extras) {
    // Starts as a grey OFF whatever the setting is; the returned label is what the caller stores
    // in the component.
    Button* b = menuButton(
        box, name, "OFF", ui::kTop, {200, 64}, {kLeft + 170, y}, [extras, operation] { (extras->*operation)(); },
        kGrey);
    return b->gameObject().getComponentInChildren<Text>(true);
}

}  // namespace

void buildSettingsExtras(GameObject* box) {
    auto* rect = box->getComponent<RectTransform>();
    rect->sizeDelta = kBox;
    // What the overlay had goes left, but for its title and its way out.
    Button* done = nullptr;
    // A control added before this loop would be moved too, ending 300 units left of its column.
    for (Transform* child : box->transform().children()) {
        GameObject& g = child->gameObject();
        if (g.name() == "Title") continue;
        if (g.name() == "Closebutton") {
            done = g.getComponent<Button>();
            continue;
        }
        // Controls centred at x = 0 land at -300, the middle of the left half.
        if (auto* r = g.getComponent<RectTransform>()) r->anchoredPosition.x += kLeft;
        // Its label in line with those below it.
        if (g.name() == "Soundlabel") g.getComponent<RectTransform>()->anchoredPosition.x = kLeft - 150;
    }
    auto* extras = box->addComponent<Settingsextras>();

    label(box, "Invertlabel", "INVERT LOOK", {kLeft - 150, -390});
    extras->Invertlabel = toggle(box, "Invertbutton", -390, &Settingsextras::Toggleinvert, extras);

    label(box, "Volumelabel", "MASTER VOLUME", {kLeft - 150, -460});
    extras->Volumetext = ui::text(box, "Volumevalue", "100 %", ui::kTop, {200, 50}, {kLeft + 170, -460}, 30);
    Image* track = ui::image(box, "Volumeslider", {1, 1, 1, 0.25f}, ui::kTop, {560, 36}, {kLeft, -515});
    auto* slider = track->gameObject().addComponent<Slider>();
    slider->setMaxValue(100.0f);
    slider->setWholeNumbers(true);
    // Starts with no width at the track's left edge and takes no pointer hits, so presses and
    // drags reach the track that carries the slider.
    Image* fill = ui::image(&track->gameObject(), "Volumefill", kAccent, ui::kLeft, {0, 36}, {0, 0});
    fill->raycastTarget = false;
    slider->fillRect = &fill->rect();
    extras->Volumeslider = slider;
    slider->onValueChanged.push_back([extras](float) { extras->Volumechanged(); });

    label(box, "Fullscreenlabel", "FULL SCREEN", {kLeft - 150, -590});
    extras->Fullscreenlabel = toggle(box, "Fullscreenbutton", -590, &Settingsextras::Togglefullscreen, extras);

    // The keys, one row an action, as the HUD names them.
    Text* keys = ui::text(box, "Keystitle", "KEYS", ui::kTop, {500, 44}, {kRight, -140}, 30, kAccent);
    keys->bold = true;
    // Rows step down by 35 for buttons 32 high, leaving a gap of 3. With ten actions y ends at
    // -535 and the status line sits at -537.
    float y = -185.0f;
    for (const ActionBinding& a : Desktopsettings::Keys.actions()) {
        Text* name = ui::text(box, a.name + "Keylabel", a.label, ui::kTop, {300, 34}, {kRight - 110, y}, 24);
        name->alignment = Text::Align::Left;
        // The callback keeps its own copy of the name, since it runs long after this loop.
        const std::string action = a.name;
        Button* b = menuButton(box, a.name + "Keybutton", "", ui::kTop, {190, 32}, {kRight + 150, y},
                               [extras, action] { extras->Listen(action); });
        Text* key = b->gameObject().getComponentInChildren<Text>(true);
        key->fontSize = 22;
        // The label's parent is the button itself, so the third entry is the button's face.
        extras->Keyrows.push_back(
            {action, key, key->gameObject().transform().parent()->gameObject().getComponent<Image>()});
        y -= 35.0f;
    }
    extras->Keystatus = ui::text(box, "Keystatus", "", ui::kTop, {560, 30}, {kRight, y - 2}, 20, {1, 1, 1, 0.7f});
    menuButton(
        box, "Resetkeysbutton", "RESET KEYS", ui::kBottom, {240, 70}, {kRight - 130, 60},
        [extras] { extras->Resetkeys(); }, kGrey);
    // A box without a "Closebutton" child leaves this null, and the steps below are skipped.
    if (done) {
        if (auto* r = done->gameObject().getComponent<RectTransform>()) r->anchoredPosition.x = kRight + 140;
        if (auto* shortcut = done->gameObject().getComponent<ButtonShortcut>())
            extras->Pausedwhilewaiting.push_back(shortcut);
    }
}

}  // namespace kestrel::content::menus
