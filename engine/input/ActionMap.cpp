/*
 * Keeps the table of actions with their current and default keys, and converts it to and from
 * text. save writes each key by keyName; load goes back to the defaults, reads the names with
 * keyFromName and applies the accepted pairs through bind, so loaded keys obey the same swapping
 * rule as a player's choice. Functions that alter the table raise revision_.
 */
#include "engine/input/ActionMap.h"

#include <array>

namespace kestrel::engine {

namespace {

// clang-format off
constexpr std::array<const char*, std::size_t(KeyCode::Count)> kNames = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "Left Ctrl", "Right Ctrl", "Left Shift", "Right Shift", "Left Alt", "Right Alt",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Delete", "Home", "End",
};
// clang-format on

}  // namespace

std::string keyName(KeyCode key) {
    const auto i = std::size_t(key);
    return i < kNames.size() ? kNames[i] : "";
}

// A name's position in kNames is its KeyCode value. The search starts at 1 because entry 0 is the
// empty name of None.
KeyCode keyFromName(std::string_view name) {
    if (name.empty()) return KeyCode::None;
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (name == kNames[i]) return KeyCode(i);
    }
    return KeyCode::None;
}

bool ActionMap::bindable(KeyCode key) {
    switch (key) {
        case KeyCode::None:
        case KeyCode::Count:
        case KeyCode::W:
        case KeyCode::A:
        case KeyCode::S:
        case KeyCode::D:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
        case KeyCode::Escape:
        case KeyCode::Tab:
        case KeyCode::F11: return false;
        default: return std::size_t(key) < std::size_t(KeyCode::Count);
    }
}

ActionBinding* ActionMap::find(std::string_view name) {
    for (ActionBinding& a : actions_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

void ActionMap::define(std::string_view name, std::string_view label, KeyCode defaultKey) {
    // An existing action also keeps its label and default, and revision_ does not move.
    if (find(name)) return;
    actions_.push_back({std::string(name), std::string(label), defaultKey, defaultKey});
    ++revision_;
}

KeyCode ActionMap::key(std::string_view name) const {
    for (const ActionBinding& a : actions_) {
        if (a.name == name) return a.key;
    }
    return KeyCode::None;
}

bool ActionMap::bind(std::string_view name, KeyCode key) {
    ActionBinding* action = find(name);
    if (!action || !bindable(key)) return false;
    // Success without a change, so revision_ stays put.
    if (action->key == key) return true;
    for (ActionBinding& other : actions_) {
        // With one action on Space and another on F, binding the first to F leaves the second on
        // Space.
        if (&other != action && other.key == key) other.key = action->key;
    }
    action->key = key;
    ++revision_;
    return true;
}

void ActionMap::resetToDefaults() {
    for (ActionBinding& a : actions_) a.key = a.defaultKey;
    ++revision_;
}

std::string ActionMap::save() const {
    std::string out;
    for (const ActionBinding& a : actions_) {
        if (!out.empty()) out += ';';
        out += a.name + "=" + keyName(a.key);
    }
    return out;
}

void ActionMap::load(std::string_view saved) {
    resetToDefaults();
    std::vector<ActionBinding*> taken;
    std::vector<std::pair<ActionBinding*, KeyCode>> wanted;
    while (!saved.empty()) {
        const std::size_t end = saved.find(';');
        const std::string_view piece = saved.substr(0, end);
        // The last piece has no ';' after it, so the rest becomes empty and the loop ends.
        saved = end == std::string_view::npos ? std::string_view() : saved.substr(end + 1);
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) continue;
        ActionBinding* action = find(piece.substr(0, eq));
        const KeyCode key = keyFromName(piece.substr(eq + 1));
        if (!action || !bindable(key)) continue;
        bool clash = false;
        // The earlier piece wins, whether the action or the key repeats.
        for (const auto& [other, k] : wanted) clash = clash || other == action || k == key;
        if (!clash) wanted.emplace_back(action, key);
    }
    // The keys in wanted differ from one another, so a later bind cannot displace an earlier one.
    // With defaults E and F saved swapped, the first bind swaps both and the second finds its key
    // already in place.
    for (const auto& [action, key] : wanted) bind(action->name, key);
    ++revision_;
}

}  // namespace kestrel::engine
