/*
 * Tests text entry through InputField: how editing starts and ends, what typed text and editing
 * keys do, the character limit, the caret and key repeat. Two fields and a button share a canvas
 * so that focus can move between them, and their listeners write into one log in the order they
 * run. The helpers tap, type and key feed input and run the frames it needs; take() hands over the
 * log and empties it. Text is UTF-8, with caret positions counted in bytes and the limit in
 * characters.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

using Log = std::vector<std::string>;

// The screen is the 1280 x 720 reference canvas: canvas units are pixels.
constexpr Vec2 kOnField{300, 400};
// Name covers x 100 to 500 and y 370 to 430, Code the same x and y 170 to 230, and the button x
// 800 to 1000 and y 370 to 430. These points lie well inside their widgets, and kOnNothing is
// outside all three.
constexpr Vec2 kOnOtherField{300, 200};
constexpr Vec2 kOnButton{900, 400};
constexpr Vec2 kOnNothing{1200, 700};

// The members are public because the lambdas in the tests' tables call them through an
// InputFieldTest&. A test body is a derived class, and C++ doesn't let it reach protected members
// through a reference to the base.
class InputFieldTest : public testing::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::create("EventSystem")->addComponent<EventSystem>();
        canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>()->stretch();
        field = makeField("Name", {100, 370});
        other = makeField("Code", {100, 170});
        GameObject* b = GameObject::create("Ok", &canvas->transform());
        b->addComponent<RectTransform>()->place({0, 0}, {200, 60}, {800, 370}, {0, 0});
        b->addComponent<Image>();
        button = b->addComponent<Button>();
        button->onClick.push_back([this] { log.push_back("click"); });
        frames(1);
    }

    // The listeners capture the name by value: they run long after this call returns, when a
    // reference to the parameter could be dangling.
    InputField* makeField(const std::string& name, Vec2 at) {
        GameObject* g = GameObject::create(name, &canvas->transform());
        g->addComponent<RectTransform>()->place({0, 0}, {400, 60}, at, {0, 0});
        g->addComponent<Image>();
        auto* f = g->addComponent<InputField>();
        f->onValueChanged.push_back([this, name](const std::string& v) { log.push_back(name + " changed " + v); });
        f->onEndEdit.push_back([this, name](const std::string& v) { log.push_back(name + " ended " + v); });
        return f;
    }

    /// A finger pressed and lifted at `at`: the press frame, then the release frame.
    void tap(Vec2 at) {
        engine().input().touchDown(1, at);
        frames(1);
        engine().input().touchUp(1, at);
        frames(1);
    }
    void type(const std::string& text) {
        engine().input().typeText(text);
        frames(1);
    }
    void key(KeyCode k) {
        engine().input().tapKey(k);
        frames(2);  // down, then up again
    }
    // Swapping empties the fixture's log, so the next call reports only what came afterwards.
    Log take() {
        Log out;
        out.swap(log);
        return out;
    }

    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    InputField* other = nullptr;
    Button* button = nullptr;
    Log log;
};

TEST_F(InputFieldTest, APressStartsEditingAndEnterEscapeOrAPressElsewhereEndsIt) {
    struct Row {
        const char* name;
        std::function<void(InputFieldTest&)> end;
        Log heard;
    };
    const std::vector<Row> rows = {
        {"Enter", [](InputFieldTest& t) { t.key(KeyCode::Return); }, {"Name ended hi"}},
        {"Escape", [](InputFieldTest& t) { t.key(KeyCode::Escape); }, {"Name ended hi"}},
        // The field lets go when the button is pressed; the button clicks when it is released.
        {"a press on a button", [](InputFieldTest& t) { t.tap(kOnButton); }, {"Name ended hi", "click"}},
        {"a press on nothing", [](InputFieldTest& t) { t.tap(kOnNothing); }, {"Name ended hi"}},
        // The other field takes the keyboard: text entry stays on.
        {"a press on another field", [](InputFieldTest& t) { t.tap(kOnOtherField); }, {"Name ended hi"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Sets the starting text without a "changed" entry, so the log holds only what the row's
        // ending causes.
        field->setTextWithoutNotify("hi");
        EXPECT_FALSE(engine().input().textInputActive());
        tap(kOnField);
        EXPECT_TRUE(field->isFocused());
        EXPECT_TRUE(engine().input().textInputActive());
        EXPECT_EQ(field->caretPosition(), 2u) << "the caret starts at the end";
        // A second press on the focused field must not end the edit and start another: the log
        // stays empty, with no "ended" in it.
        tap(kOnField);
        EXPECT_TRUE(field->isFocused()) << "pressing it again keeps editing";
        EXPECT_TRUE(take().empty());

        row.end(*this);
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(take(), row.heard);
        // Text entry may stay on only where the keyboard went to the other field, which is the
        // last row. In the others nobody is focused and it has to be off.
        EXPECT_EQ(engine().input().textInputActive(), other->isFocused());
        // Leaves no field focused for the next row, and the take() after it drops whatever this
        // logged.
        other->deactivate();
        take();
    }
}

TEST_F(InputFieldTest, TypingAndEditingKeysWorkByWholeCharacters) {
    struct Step {
        const char* name;
        std::function<void(InputFieldTest&)> act;
        std::string text;
        std::size_t caret;  // bytes
        Log heard;
    };
    // The steps form one editing session: each starts from the text and caret the step before
    // left, so their order matters. The caret moves by whole characters but is counted in bytes:
    // "abé€" is 1 + 1 + 2 + 3 = 7 bytes, so going left over the euro gives 4 and over the e-acute
    // gives 2.
    const std::vector<Step> steps = {
        {"typed", [](InputFieldTest& t) { t.type("ab"); }, "ab", 2, {"Name changed ab"}},
        // "é" is two bytes, "€" three.
        {"typed accents", [](InputFieldTest& t) { t.type("é€"); }, "abé€", 7, {"Name changed abé€"}},
        {"left over the euro", [](InputFieldTest& t) { t.key(KeyCode::LeftArrow); }, "abé€", 4, {}},
        {"left over the e-acute", [](InputFieldTest& t) { t.key(KeyCode::LeftArrow); }, "abé€", 2, {}},
        {"typed at the caret", [](InputFieldTest& t) { t.type("x"); }, "abxé€", 3, {"Name changed abxé€"}},
        {"right", [](InputFieldTest& t) { t.key(KeyCode::RightArrow); }, "abxé€", 5, {}},
        {"backspace takes the whole e-acute",
         [](InputFieldTest& t) { t.key(KeyCode::Backspace); },
         "abx€",
         3,
         {"Name changed abx€"}},
        {"delete takes the whole euro",
         [](InputFieldTest& t) { t.key(KeyCode::Delete); },
         "abx",
         3,
         {"Name changed abx"}},
        {"delete at the end", [](InputFieldTest& t) { t.key(KeyCode::Delete); }, "abx", 3, {}},
        {"right at the end", [](InputFieldTest& t) { t.key(KeyCode::RightArrow); }, "abx", 3, {}},
        {"home", [](InputFieldTest& t) { t.key(KeyCode::Home); }, "abx", 0, {}},
        {"backspace at the start", [](InputFieldTest& t) { t.key(KeyCode::Backspace); }, "abx", 0, {}},
        {"left at the start", [](InputFieldTest& t) { t.key(KeyCode::LeftArrow); }, "abx", 0, {}},
        {"delete at the start", [](InputFieldTest& t) { t.key(KeyCode::Delete); }, "bx", 0, {"Name changed bx"}},
        {"end", [](InputFieldTest& t) { t.key(KeyCode::End); }, "bx", 2, {}},
        {"control characters and malformed bytes stay out",
         [](InputFieldTest& t) { t.type("\ty\n\xff\x7f"); },
         "bxy",
         3,
         {"Name changed bxy"}},
        {"nothing printable typed", [](InputFieldTest& t) { t.type("\r\n"); }, "bxy", 3, {}},
    };
    tap(kOnField);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*this);
        EXPECT_EQ(field->text(), step.text);
        EXPECT_EQ(field->caretPosition(), step.caret);
        // An empty list is a check too: moving the caret, or deleting where there is nothing to
        // delete, must not report a change.
        EXPECT_EQ(take(), step.heard);
    }
    // The line breaks in the last steps came as typed text, not as the Return key, so they didn't
    // end the edit.
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, NothingIsTypedIntoAFieldThatIsNotBeingEdited) {
    // No field has been pressed yet, so both the text and the key go nowhere.
    type("ab");
    key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(take().empty());
    field->interactable = false;
    tap(kOnField);
    EXPECT_FALSE(field->isFocused()) << "not interactable";
    field->interactable = true;
    tap(kOnField);
    // Hiding the field ends the edit at once: the checks below run without a frame in between.
    field->gameObject().setActive(false);
    EXPECT_FALSE(field->isFocused()) << "hidden";
    EXPECT_FALSE(engine().input().textInputActive());
    // Being shown again doesn't bring the focus back; the field would need a new press before it
    // took the text.
    field->gameObject().setActive(true);
    type("ab");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(take().empty()) << "hiding stops editing without onEndEdit";
}

TEST_F(InputFieldTest, TheLimitCountsCharactersWhetherTypedOrSet) {
    struct Row {
        const char* name;
        std::string start;
        std::string typed;
        std::string text;
    };
    // The limit is four characters whatever their size: four e-acutes are eight bytes and still
    // fit, and the fifth is dropped. Typing that fits only in part is cut, not refused: "ab" and
    // "cdef" give "abcd".
    const std::vector<Row> rows = {
        {"typing stops at the limit", "", "abcdef", "abcd"},
        {"accents count as one", "", "ééééé", "éééé"},
        {"a full field takes nothing", "abcd", "e", "abcd"},
        {"room for part of the typing", "ab", "cdef", "abcd"},
    };
    field->characterLimit = 4;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field->setTextWithoutNotify(row.start);
        // Starting an edit puts the caret at the end, so the typed text is added after the row's
        // starting text.
        tap(kOnField);
        type(row.typed);
        EXPECT_EQ(field->text(), row.text);
        // Ends the edit so that the next row's press starts a new one, with the caret at the end
        // of the new text.
        field->deactivate();
    }
    take();
    // Text set from code is cut to the limit as well, and the listener hears the cut text, not the
    // one passed in.
    field->setText("123456");
    EXPECT_EQ(field->text(), "1234");
    EXPECT_EQ(take(), Log{"Name changed 1234"});
    field->setText("1234");
    EXPECT_TRUE(take().empty()) << "no change, nothing heard";

    field->characterLimit = 0;
    field->setText(std::string(300, 'w'));
    EXPECT_EQ(field->text().size(), 300u) << "0 is no limit";
}

TEST_F(InputFieldTest, TextSetFromCodeKeepsTheCaretInsideIt) {
    field->setTextWithoutNotify("héllo");
    tap(kOnField);
    key(KeyCode::Home);
    key(KeyCode::RightArrow);
    key(KeyCode::RightArrow);
    // Two characters to the right of the start are three bytes: one for the h and two for the
    // e-acute.
    EXPECT_EQ(field->caretPosition(), 3u);
    // Offset 3 still lies inside the longer text, so the caret stays; "ab" is too short for it, so
    // there it drops to the end, 2.
    field->setText("abcdef");
    EXPECT_EQ(field->caretPosition(), 3u);
    field->setText("ab");
    EXPECT_EQ(field->caretPosition(), 2u);
    // The caret was at 2, but "aé" has character boundaries only at 0, 1 and 3. It steps back to 1
    // so that it never splits the e-acute.
    field->setText("aé");
    EXPECT_EQ(field->caretPosition(), 1u) << "out of the middle of the e-acute";
    // A position set from code follows the same rules: 99 is brought down to the end, 3, and 2
    // goes back to 1.
    field->setCaretPosition(99);
    EXPECT_EQ(field->caretPosition(), 3u);
    field->setCaretPosition(2);
    EXPECT_EQ(field->caretPosition(), 1u);
    // One entry for each setText, and none for moving the caret.
    EXPECT_EQ(take(), (Log{"Name changed abcdef", "Name changed ab", "Name changed aé"}));
}

TEST_F(InputFieldTest, TheCaretBlinksOnTheUnscaledClock) {
    // Half a second is 30 headless frames.
    struct Row {
        const char* name;
        int frames;  // since the last restart
        bool shown;
    };
    const std::vector<Row> rows = {
        {"just focused", 0, true},  {"a frame before the first half ends", 29, true},
        {"second half", 30, false}, {"end of the second half", 59, false},
        {"shown again", 60, true},
    };
    // Has to be called in the frame that restarted the blink, since its rows count frames from
    // that moment. They are running totals, so a row only runs the frames missing since the last
    // one.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::int64_t start = Time::unscaledTimeUs();
        int ran = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            frames(row.frames - ran);
            ran = row.frames;
            // Confirms the clock the table relies on: 30 frames are 30 * 1000000 / 60 = 500000
            // microseconds, and this must hold with the time scale at zero too.
            EXPECT_EQ(Time::unscaledTimeUs() - start, std::int64_t(row.frames) * 1000000 / 60);
            EXPECT_EQ(field->caretVisible(), row.shown);
        }
    };
    // Not tap(), which would also run the release frame and leave the blink one frame ahead when
    // the check starts.
    engine().input().touchDown(1, kOnField);
    frames(1);
    check("focused by a press");
    engine().input().touchUp(1, kOnField);

    Time::setTimeScale(0.0f);  // a paused menu
    // The check ended 60 frames after the restart, so this reaches frame 105. That is 45 frames
    // into the second cycle and in its hidden half, although the game's time stands still.
    frames(45);
    EXPECT_FALSE(field->caretVisible());
    type("a");
    check("typing restarts it, paused");
    key(KeyCode::LeftArrow);
    // key() restarts the blink in its first frame and runs one more, so this reaches frame 29, the
    // last shown one. Without the restart it would be frame 60 + 2 + 28 = 90, the first hidden one
    // of the next cycle.
    frames(28);
    EXPECT_TRUE(field->caretVisible()) << "moving the caret restarts it";
    Time::setTimeScale(1.0f);
    field->deactivate();
    EXPECT_FALSE(field->caretVisible());
}

TEST_F(InputFieldTest, AHeldEditingKeyRepeatsOnTheUnscaledClock) {
    field->setTextWithoutNotify("abcdefghij");
    tap(kOnField);
    Time::setTimeScale(0.0f);
    engine().input().pressKey(KeyCode::Backspace);
    struct Row {
        int frames;  // held since it went down; half a second is 30 frames, a twentieth 3
        std::size_t removed;
    };
    // The first character goes in the frame of the press, the second after half a second, and from
    // then on one goes every three frames: at 30, 33 and 36.
    const Row rows[] = {{0, 1}, {29, 1}, {30, 2}, {32, 2}, {33, 3}, {36, 4}};
    // The frame in which the key goes down, counted as 0 in the table.
    frames(1);
    int held = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frames);
        frames(row.frames - held);
        held = row.frames;
        EXPECT_EQ(field->text().size(), 10u - row.removed);
    }
    engine().input().releaseKey(KeyCode::Backspace);
    // Longer than the 30-frame wait before repeating, so a key still taken as held would have
    // removed more.
    frames(40);
    EXPECT_EQ(field->text().size(), 6u) << "released: no more";
    Time::setTimeScale(1.0f);
}

TEST_F(InputFieldTest, EditingFromCodeTakesTheKeyboardFromTheOtherField) {
    field->activate();
    EXPECT_TRUE(field->isFocused());
    // The first field ends its edit before the second one starts, and text entry stays on through
    // the change.
    other->activate();
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other->isFocused());
    EXPECT_TRUE(engine().input().textInputActive());
    type("z");
    EXPECT_EQ(other->text(), "z");
    EXPECT_EQ(field->text(), "");
    // "Name ended " has nothing after the space because that field was still empty.
    EXPECT_EQ(take(), (Log{"Name ended ", "Code changed z"}));
    // A listener that ends editing mid-frame: the frame's keys are not applied after it.
    other->onValueChanged.push_back([this](const std::string&) { other->deactivate(); });
    engine().input().typeText("y");
    // The text and the key arrive in the same frame. The listener ends the edit on the "y", so
    // Home is not applied and the caret stays at 2 instead of going to 0.
    engine().input().tapKey(KeyCode::Home);
    frames(1);
    EXPECT_EQ(other->text(), "zy");
    EXPECT_EQ(other->caretPosition(), 2u);
    EXPECT_FALSE(engine().input().textInputActive());
}

}  // namespace
}  // namespace kestrel::engine
