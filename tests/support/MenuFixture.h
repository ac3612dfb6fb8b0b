#pragma once
// The menu scene driven as a player drives it: taps on what is on screen, typed text, and the
// game's clock running between them.
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"

#include <string_view>

namespace kestrel::testing {

class MenuTest : public GameTest {
protected:
    /// The active object of that name; fails the test when there is none.
    static engine::GameObject* shown(std::string_view name) {
        engine::GameObject* g = engine::GameObject::find(name);
        EXPECT_NE(g, nullptr) << name << " is not on screen";
        return g;
    }
    static bool isShown(std::string_view name) { return engine::GameObject::find(name) != nullptr; }
    /// A finger down and up again on the middle of the named element, a frame each.
    void tap(std::string_view name) {
        if (engine::GameObject* g = shown(name)) tap(*g);
    }
    void tap(engine::GameObject& g) {
        EXPECT_TRUE(g.activeInHierarchy()) << g.name() << " is not on screen";
        const engine::Vec2 at = engine::screenRect(*g.getComponent<engine::RectTransform>()).center();
        engine().input().touchDown(0, at);
        frames(1);
        engine().input().touchUp(0, at);
        frames(1);
    }
    /// Taps the named text box and types into it.
    void type(std::string_view field, std::string_view text) {
        tap(field);
        engine().input().typeText(text);
        frames(1);
    }
};

}  // namespace kestrel::testing
