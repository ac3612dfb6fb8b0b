/*
 * Drives the desktop rows of the settings overlay: two switches, the volume and the list of
 * rebindable keys. Changes go through Desktopsettings, and Refresh then redraws the rows from the
 * values in force. waiting_ names the action whose key is being changed and is empty otherwise;
 * Listen sets it, and Update polls the keyboard until a key or Escape ends the wait through
 * stopWaiting.
 */
#include "game/menus/Settingsextras.h"

#include "engine/input/Input.h"
#include "game/menus/Desktopsettings.h"
#include "game/menus/Menupage.h"

#include <cmath>

namespace kestrel {

using namespace engine;

namespace {

constexpr Vec4 kOn{0.2f, 0.7f, 0.35f, 1.0f};
constexpr Vec4 kOff{0.32f, 0.35f, 0.42f, 1.0f};
constexpr Vec4 kKey{0.16f, 0.45f, 0.85f, 1.0f};
constexpr Vec4 kWaiting{1.0f, 0.78f, 0.16f, 1.0f};
constexpr const char* kHelp = "CLICK A KEY TO CHANGE IT";

}  // namespace

void Settingsextras::OnEnable() {
    // Drops a wait left over from the last time the overlay was open and lets the paused shortcuts
    // come back.
    stopWaiting();
    // Set without notifying, so showing the stored volume does not count as a change by the
    // player. The slider runs in percent.
    if (Slider* s = Volumeslider.get()) s->setValueWithoutNotify(std::round(Desktopsettings::Mastervolume * 100.0f));
    Refresh();
}

void Settingsextras::Refresh() {
    auto onOff = [](Text* t, bool on) {
        if (!t) return;
        t->text = on ? "ON" : "OFF";
        // The button's face is the image on the label's parent; without a parent or an image only
        // the text changes.
        if (Image* face = t->gameObject().transform().parent()
                              ? t->gameObject().transform().parent()->gameObject().getComponent<Image>()
                              : nullptr) {
            face->color = on ? kOn : kOff;
        }
    };
    onOff(Invertlabel.get(), Desktopsettings::Invertlook);
    // Read from the window and not from the store, so a switch made outside this page shows
    // correctly.
    onOff(Fullscreenlabel.get(), Input::fullscreen());
    if (Text* t = Volumetext.get())
        t->text = std::to_string(int(std::lround(Desktopsettings::Mastervolume * 100.0f))) + " %";
    for (Keyrow& row : Keyrows) {
        // At most the row being changed matches; the others keep showing their bound key.
        const bool waiting = row.action == waiting_;
        if (Text* t = row.key.get()) t->text = waiting ? "PRESS A KEY" : keyName(Desktopsettings::Keys.key(row.action));
        if (Image* face = row.face.get()) face->color = waiting ? kWaiting : kKey;
    }
}

void Settingsextras::Toggleinvert() {
    Desktopsettings::Setinvertlook(!Desktopsettings::Invertlook);
    Menupage::Playbuttonsound();
    Refresh();
}

void Settingsextras::Togglefullscreen() {
    Desktopsettings::Setfullscreen(!Input::fullscreen());
    Menupage::Playbuttonsound();
    Refresh();
}

void Settingsextras::Volumechanged() {
    if (Slider* s = Volumeslider.get()) Desktopsettings::Setmastervolume(s->value() / 100.0f);
    Refresh();
}

void Settingsextras::Listen(const std::string& action) {
    waiting_ = action;
    // Switched off so that the key pressed next is only taken as a binding and does not set off a
    // shortcut too.
    for (auto& c : Pausedwhilewaiting) {
        if (Component* component = c.get()) component->setEnabled(false);
    }
    if (Text* t = Keystatus.get()) t->text = "PRESS A KEY, ESC TO KEEP IT";
    Menupage::Playbuttonsound();
    Refresh();
}

// The switched-off shortcuts come back once Escape is up, so the Escape that ended the wait does
// not close the overlay too.
void Settingsextras::stopWaiting() {
    waiting_.clear();
    resumePending_ = true;
    if (Text* t = Keystatus.get()) t->text = kHelp;
}

void Settingsextras::Resetkeys() {
    // Ends a wait first, so no row goes on asking for a key after the reset.
    stopWaiting();
    Desktopsettings::Resetkeys();
    Menupage::Playbuttonsound();
    Refresh();
}

void Settingsextras::Update() {
    // If Listen starts a new wait before Escape is released, waiting_ is filled again and the
    // shortcuts stay off until that wait ends.
    if (resumePending_ && waiting_.empty() && !Input::getKey(KeyCode::Escape)) {
        resumePending_ = false;
        for (auto& c : Pausedwhilewaiting) {
            if (Component* component = c.get()) component->setEnabled(true);
        }
    }
    if (waiting_.empty()) return;
    // Tested ahead of the loop, so Escape cancels and leaves the old key in place.
    if (Input::getKeyDown(KeyCode::Escape)) {
        stopWaiting();
        Refresh();
        return;
    }
    for (std::size_t i = 1; i < std::size_t(KeyCode::Count); ++i) {
        const auto key = KeyCode(i);
        if (!Input::getKeyDown(key)) continue;
        if (!ActionMap::bindable(key)) {
            if (Text* t = Keystatus.get()) t->text = keyName(key) + " MOVES OR MENUS: PICK ANOTHER";
            // The wait goes on after a key that cannot be bound, and another key pressed in the
            // same frame can still be taken.
            continue;
        }
        const std::string action = waiting_;
        Desktopsettings::Rebind(action, key);
        stopWaiting();
        // Reads the key back from the bindings, so the row shows what is really bound, whether or
        // not Rebind accepted the new one.
        Refresh();
        return;
    }
}

}  // namespace kestrel
