#pragma once
// Named actions and the key each is bound to, so a player can choose the keys. An action keeps
// its default to go back to; binding a key another action holds swaps the two, so no action is
// ever left without a key.
#include "engine/input/Input.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

struct ActionBinding {
    std::string name;
    /// What a player reads in a list of keys.
    std::string label;
    KeyCode key = KeyCode::None;
    KeyCode defaultKey = KeyCode::None;
};

class ActionMap {
public:
    /// Adds an action bound to its default; an action already there keeps its binding.
    void define(std::string_view name, std::string_view label, KeyCode defaultKey);
    /// None for an unknown action.
    KeyCode key(std::string_view name) const;
    /// Binds the key to the action; the action that held it takes this one's old key. False (and
    /// nothing changes) for an unknown action or a key that cannot be bound.
    bool bind(std::string_view name, KeyCode key);
    void resetToDefaults();
    const std::vector<ActionBinding>& actions() const { return actions_; }
    /// Rises at every change, so whatever shows a key knows to look again.
    int revision() const { return revision_; }

    /// "Name=Key;Name=Key" with the keys by keyName.
    std::string save() const;
    /// Reads what save() wrote. A piece naming no action or no bindable key, or a key already
    /// taken by an earlier piece, is skipped: that action keeps its default.
    void load(std::string_view saved);

    /// Keys the game keeps for itself: moving, Escape, Tab (the mouse capture) and the window's
    /// full-screen switch.
    static bool bindable(KeyCode key);

private:
    ActionBinding* find(std::string_view name);
    std::vector<ActionBinding> actions_;
    int revision_ = 0;
};

/// "A", "7", "Space", "Left Shift", "F4"...; "" for None.
std::string keyName(KeyCode key);
/// The key keyName gives that name; None when no key has it.
KeyCode keyFromName(std::string_view name);

}  // namespace kestrel::engine
