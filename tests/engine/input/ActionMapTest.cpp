/*
 * Rebinds, saves and loads a small map of named actions and checks which key each action ends up
 * with, then checks that key names and key codes convert both ways. Each table row changes a fresh
 * map of three actions, and the keys are compared in the order the actions were defined.
 */
#include "engine/input/ActionMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

ActionMap threeActions() {
    ActionMap map;
    map.define("Crouch", "CROUCH", KeyCode::C);
    map.define("Prone", "PRONE", KeyCode::X);
    map.define("Pause", "PAUSE", KeyCode::P);
    return map;
}

std::vector<KeyCode> keysOf(const ActionMap& map) {
    std::vector<KeyCode> keys;
    for (const ActionBinding& a : map.actions()) keys.push_back(a.key);
    return keys;
}

TEST(ActionMapTest, RebindingReplacesSwapsRefusesAndResets) {
    struct Row {
        const char* what;
        std::function<void(ActionMap&)> change;
        std::vector<KeyCode> crouchPronePause;
    };
    // In the row of damaged pieces only "Prone=Left Shift" takes effect: Banana names no key, W is
    // a moving key and so refused, Fly is no defined action, and the other pieces lack a key or a
    // name.
    const Row rows[] = {
        {"a free key replaces the binding",
         [](ActionMap& m) { EXPECT_TRUE(m.bind("Crouch", KeyCode::B)); },
         {KeyCode::B, KeyCode::X, KeyCode::P}},
        {"a key bound elsewhere is swapped",
         [](ActionMap& m) { EXPECT_TRUE(m.bind("Crouch", KeyCode::X)); },
         {KeyCode::X, KeyCode::C, KeyCode::P}},
        {"swapping twice through a third",
         [](ActionMap& m) {
             // Crouch takes P and Pause gets C in exchange; then Prone takes P from Crouch, which
             // gets X. That leaves X, P, C.
             m.bind("Crouch", KeyCode::P);
             m.bind("Prone", KeyCode::P);
         },
         {KeyCode::X, KeyCode::P, KeyCode::C}},
        {"a moving key is refused",
         [](ActionMap& m) { EXPECT_FALSE(m.bind("Crouch", KeyCode::W)); },
         {KeyCode::C, KeyCode::X, KeyCode::P}},
        {"Escape, Tab and F11 are refused",
         [](ActionMap& m) {
             EXPECT_FALSE(m.bind("Pause", KeyCode::Escape));
             EXPECT_FALSE(m.bind("Pause", KeyCode::Tab));
             EXPECT_FALSE(m.bind("Pause", KeyCode::F11));
         },
         {KeyCode::C, KeyCode::X, KeyCode::P}},
        {"an unknown action changes nothing",
         [](ActionMap& m) { EXPECT_FALSE(m.bind("Fly", KeyCode::B)); },
         {KeyCode::C, KeyCode::X, KeyCode::P}},
        {"reset puts the defaults back",
         [](ActionMap& m) {
             m.bind("Crouch", KeyCode::X);
             m.bind("Pause", KeyCode::Alpha1);
             m.resetToDefaults();
         },
         {KeyCode::C, KeyCode::X, KeyCode::P}},
        {"a saved map reads back",
         [](ActionMap& m) {
             m.bind("Crouch", KeyCode::LeftShift);
             // Prone holds X at this point, so it receives P in the swap.
             m.bind("Pause", KeyCode::X);
             const std::string saved = m.save();
             // Going back to the defaults first makes sure the expected keys can only come from
             // load().
             m.resetToDefaults();
             m.load(saved);
         },
         {KeyCode::LeftShift, KeyCode::P, KeyCode::X}},
        {"damaged pieces keep their defaults",
         [](ActionMap& m) { m.load("Crouch=Banana;Prone;=Q;Pause=W;Fly=B;Prone=Left Shift"); },
         {KeyCode::C, KeyCode::LeftShift, KeyCode::P}},
        {"a key saved twice goes to the first",
         [](ActionMap& m) { m.load("Crouch=B;Prone=B"); },
         {KeyCode::B, KeyCode::X, KeyCode::P}},
        {"garbage reads as the defaults",
         [](ActionMap& m) { m.load(std::string("\x01;;==;\xff", 7)); },
         {KeyCode::C, KeyCode::X, KeyCode::P}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ActionMap map = threeActions();
        row.change(map);
        EXPECT_EQ(keysOf(map), row.crouchPronePause);
    }
}

TEST(ActionMapTest, EveryKeyNameReadsBackAsItsKey) {
    // Walks the codes by number, from 1 up to but not including Count, so a newly added key
    // without a readable name fails here.
    for (std::size_t i = 1; i < std::size_t(KeyCode::Count); ++i) {
        const auto key = KeyCode(i);
        SCOPED_TRACE(keyName(key));
        EXPECT_FALSE(keyName(key).empty());
        EXPECT_EQ(keyFromName(keyName(key)), key);
    }
    EXPECT_EQ(keyFromName(""), KeyCode::None);
}

}  // namespace
}  // namespace kestrel::engine
