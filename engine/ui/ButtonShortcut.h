#pragma once
// Presses the Button on its object from the keyboard, the gamepad or a captured mouse, so every
// HUD control works without touching it: down when one of its inputs goes down, up and a click
// when the last of them is let go. Only while the button is shown, interactable and its face takes
// touches, and never while a text box takes the keyboard or something drawn over the button (a
// pause or result page) would take a press at its middle: a control that cannot be touched
// cannot be keyed.
#include "engine/core/Component.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"

#include <string>
#include <vector>

namespace kestrel::engine {

class Button;
class Text;

class ButtonShortcut final : public Component {
public:
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> padButtons;
    /// A trigger pulled past half way counts as held (Count: none).
    GamepadAxis padTrigger = GamepadAxis::Count;
    /// A mouse button (0 left, 1 right) that acts while the mouse is captured; -1: none. The
    /// cursor is hidden then, so a click can only mean the action, never a press on a control.
    int capturedMouseButton = -1;
    /// The action whose bound key presses the button too (with `keys`); none while unset.
    const ActionMap* actions = nullptr;
    std::string action;
    /// Shows the bound key, "(E)", and follows a rebinding.
    Ref<Text> hint;

    void Update() override;
    void OnDisable() override;

    /// Held through this shortcut right now.
    bool held() const { return held_; }
    /// Something else drawn over the button (a page) would take a press at its middle; false
    /// without an event system or a rectangle to test.
    static bool covered(const Button& button);

private:
    bool anyHeld() const;
    bool anyWentDown() const;
    KeyCode boundKey() const;
    void showHint();
    int hintRevision_ = -1;
    bool held_ = false;
    bool triggerWasPulled_ = false;
};

}  // namespace kestrel::engine
