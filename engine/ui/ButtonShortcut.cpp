/*
 * Lets keys, pad buttons, a pad trigger or a captured mouse button work the Button on the same
 * object. Update polls them each frame: a fresh press on a usable, uncovered button calls press(),
 * and release() follows when no input is held or the button stops being usable. held_ remembers
 * the press between frames, and triggerWasPulled_ turns the analogue trigger into a press edge.
 */
#include "engine/ui/ButtonShortcut.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrel::engine {

KeyCode ButtonShortcut::boundKey() const { return actions ? actions->key(action) : KeyCode::None; }

// All inputs count as one: if a second bound key goes down before the first is let go, the button
// stays held until both are up.
bool ButtonShortcut::anyHeld() const {
    if (KeyCode bound = boundKey(); bound != KeyCode::None && Input::getKey(bound)) return true;
    for (KeyCode k : keys) {
        if (Input::getKey(k)) return true;
    }
    for (GamepadButton b : padButtons) {
        if (Input::getGamepadButton(b)) return true;
    }
    // GamepadAxis::Count stands for no trigger; a pull of exactly 0.5 does not count.
    if (padTrigger != GamepadAxis::Count && Input::getGamepadAxis(padTrigger) > 0.5f) return true;
    return capturedMouseButton >= 0 && Input::mouseCaptured() && Input::getMouseButton(capturedMouseButton);
}

bool ButtonShortcut::anyWentDown() const {
    if (KeyCode bound = boundKey(); bound != KeyCode::None && Input::getKeyDown(bound)) return true;
    for (KeyCode k : keys) {
        if (Input::getKeyDown(k)) return true;
    }
    for (GamepadButton b : padButtons) {
        if (Input::getGamepadButtonDown(b)) return true;
    }
    if (padTrigger != GamepadAxis::Count && Input::getGamepadAxis(padTrigger) > 0.5f && !triggerWasPulled_) return true;
    return capturedMouseButton >= 0 && Input::mouseCaptured() && Input::getMouseButtonDown(capturedMouseButton);
}

// Casts at the centre of the button's rectangle and walks up from the front hit. A hit on the
// button or one of its descendants, such as its label, leaves it uncovered; with no event system,
// rectangle or hit it also counts as uncovered.
bool ButtonShortcut::covered(const Button& button) {
    const EventSystem* events = EventSystem::current;
    const auto* rect = button.gameObject().getComponent<RectTransform>();
    if (!events || !rect) return false;
    const std::vector<RaycastResult> hits = events->raycastAll(screenRect(*rect).center());
    if (hits.empty() || !hits.front().gameObject) return false;
    for (const Transform* t = &hits.front().gameObject->transform(); t; t = t->parent()) {
        if (t == &button.transform()) return false;
    }
    return true;
}

void ButtonShortcut::showHint() {
    Text* label = hint.get();
    // The text is rebuilt only when the bindings' revision changes, not every frame.
    if (!label || !actions || actions->revision() == hintRevision_) return;
    hintRevision_ = actions->revision();
    const KeyCode bound = boundKey();
    label->text = bound == KeyCode::None ? "" : "(" + keyName(bound) + ")";
}

void ButtonShortcut::Update() {
    showHint();
    Button* button = gameObject().getComponent<Button>();
    // Typing into a text box is not a shortcut.
    const Graphic* face = button ? button->gameObject().getComponent<Graphic>() : nullptr;
    const bool usable = button && button->interactable && button->isActiveAndEnabled() &&
                        (!face || face->raycastTarget) && !Input::textInputActive();
    // Only a fresh press counts: a key still held from before the button showed does nothing.
    if (!held_) {
        if (usable && anyWentDown() && !covered(*button)) {
            held_ = true;
            button->press();
        }
    } else if (!usable || !anyHeld()) {
        held_ = false;
        // A button that became unusable while held is let go without a click.
        if (button) button->release(usable);
    }
    // Stored last, so anyWentDown() compares against the previous frame, and on every Update, so a
    // trigger already pulled when the button becomes usable is not a fresh press.
    triggerWasPulled_ = padTrigger != GamepadAxis::Count && Input::getGamepadAxis(padTrigger) > 0.5f;
}

// Hidden while held, as a pointer's press would be: no release follows.
void ButtonShortcut::OnDisable() { held_ = false; }

}  // namespace kestrel::engine
