/*
 * Checks that a ButtonShortcut turns a key, a gamepad button, a trigger or a captured mouse into
 * the down, up and click callbacks of the Button beside it. The fixture puts both components on
 * one object, and the button's listeners append words to a shared log. A test changes the
 * InputState, runs a frame so the engine sees the change, then reads the log through drained(),
 * which also empties it for the next step. The first two tests work without a canvas or an event
 * system; the last builds both, since it depends on what is drawn over the button.
 */
#include "engine/ui/ButtonShortcut.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

class ButtonShortcutTest : public testing::EngineTest {
protected:
    // The closing frame runs with no input held, so the first press a test feeds is a change from
    // up to down.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* g = GameObject::create("Fire");
        button = g->addComponent<Button>();
        button->onPointerDown.push_back([this] { log.push_back("down"); });
        button->onPointerUp.push_back([this] { log.push_back("up"); });
        button->onClick.push_back([this] { log.push_back("click"); });
        shortcut = g->addComponent<ButtonShortcut>();
        shortcut->keys = {KeyCode::C};
        shortcut->padButtons = {GamepadButton::East};
        shortcut->padTrigger = GamepadAxis::RightTrigger;
        shortcut->capturedMouseButton = 0;
        frames(1);
    }
    InputState& in() { return engine().input(); }
    // Joins the entries with spaces, so {"up", "click"} reads "up click" and an empty log reads
    // "". Clearing means a call reports only what came since the one before.
    std::string drained() {
        std::string s;
        for (const std::string& e : log) s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }
    Button* button = nullptr;
    ButtonShortcut* shortcut = nullptr;
    std::vector<std::string> log;
};

TEST_F(ButtonShortcutTest, EachInputPressesHoldsAndReleasesTheButton) {
    struct Case {
        const char* name;
        void (*hold)(InputState&);
        void (*let)(InputState&);
    };
    // The trigger row shows that 0.8 counts as held and 0.2 as released: the axis need not return
    // to zero to let go.
    const Case cases[] = {
        {"key", [](InputState& s) { s.pressKey(KeyCode::C); }, [](InputState& s) { s.releaseKey(KeyCode::C); }},
        {"pad button", [](InputState& s) { s.setGamepadButton(GamepadButton::East, true); },
         [](InputState& s) { s.setGamepadButton(GamepadButton::East, false); }},
        {"trigger", [](InputState& s) { s.setGamepadAxis(GamepadAxis::RightTrigger, 0.8f); },
         [](InputState& s) { s.setGamepadAxis(GamepadAxis::RightTrigger, 0.2f); }},
        {"captured mouse",
         [](InputState& s) {
             // Capture has to be on before the press, because an uncaptured left press becomes a
             // touch, as the next test shows.
             s.setMouseCaptured(true);
             s.mouseButton(0, true);
         },
         [](InputState& s) {
             // Undone in reverse, so the button comes up while the mouse is still captured.
             s.mouseButton(0, false);
             s.setMouseCaptured(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hold(in());
        frames(1);
        EXPECT_EQ(drained(), "down");
        EXPECT_TRUE(button->pressed());
        EXPECT_EQ(in().touchCount(), 0);  // a captured mouse's press is no touch on the HUD
        // The input stays held over three more frames, and "down" must not repeat.
        frames(3);
        EXPECT_EQ(drained(), "");
        c.let(in());
        frames(1);
        EXPECT_EQ(drained(), "up click");
        EXPECT_FALSE(button->pressed());
    }
}

TEST_F(ButtonShortcutTest, OnlyAFreshPressOnAShownButtonCounts) {
    // The mouse's left button without capture is a touch, not the shortcut.
    in().mouseButton(0, true);
    frames(1);
    EXPECT_EQ(in().touchCount(), 1);
    in().mouseButton(0, false);
    frames(1);
    EXPECT_EQ(drained(), "");

    // Held while hidden, then shown: nothing until it is pressed again.
    button->gameObject().setActive(false);
    // Pressed while the object is inactive, so once it is shown again the key is held but not
    // newly pressed.
    in().pressKey(KeyCode::C);
    frames(1);
    button->gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(drained(), "");
    in().releaseKey(KeyCode::C);
    frames(1);
    in().pressKey(KeyCode::C);
    frames(1);
    EXPECT_EQ(drained(), "down");

    // Hidden while held: the button goes quiet, with no click when the key comes up.
    button->gameObject().setActive(false);
    // This frame runs with the key still down, so the button is already hidden when the key comes
    // up. The log then stays empty: no "up" is heard either.
    frames(1);
    in().releaseKey(KeyCode::C);
    frames(1);
    button->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(drained(), "");

    // Typing into a text box is not a shortcut.
    in().setTextInputActive(true);
    in().pressKey(KeyCode::C);
    frames(1);
    in().releaseKey(KeyCode::C);
    frames(1);
    EXPECT_EQ(drained(), "");
    in().setTextInputActive(false);
}

TEST_F(ButtonShortcutTest, AButtonUnderAPageTakesNoKey) {
    GameObject* events = GameObject::create("EventSystem");
    events->addComponent<EventSystem>();
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->stretch();
    // Anchor and pivot are both the lower-left corner, so `at` is the offset between the parent's
    // corner and the child's. The Image is returned so that the test can switch the page's
    // raycastTarget.
    auto place = [](GameObject* g, Vec2 at, Vec2 size) {
        g->addComponent<RectTransform>()->place({0, 0}, size, at, {0, 0});
        return g->addComponent<Image>();
    };
    // SetUp made the button as a root object. It joins the canvas before the page is created,
    // which makes the page the later sibling.
    button->gameObject().transform().setParent(&canvas->transform(), false);
    place(&button->gameObject(), {100, 100}, {100, 100});
    // The label covers the button completely, so the topmost graphic there is the button's own
    // child, and that must not count as being covered.
    place(GameObject::create("Label", &button->transform()), {0, 0}, {100, 100});
    GameObject* page = GameObject::create("Page", &canvas->transform());  // a later sibling: drawn on top
    Image* dim = place(page, {0, 0}, {1280, 720});
    frames(1);

    struct Row {
        const char* over;
        bool pageShown, pageTakesPresses, presses;
    };
    const Row rows[] = {
        {"its own label", false, true, true},
        {"a page", true, true, false},
        {"a page that lets presses through", true, false, true},
        {"nothing: the page hidden again", false, true, true},
    };
    // Both page settings are written for each row, so no row depends on what the one before left
    // behind.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.over);
        page->setActive(row.pageShown);
        dim->raycastTarget = row.pageTakesPresses;
        frames(1);
        in().pressKey(KeyCode::C);
        frames(1);
        in().releaseKey(KeyCode::C);
        frames(1);
        EXPECT_EQ(drained(), row.presses ? "down up click" : "");
    }
}

}  // namespace
}  // namespace kestrel::engine
