/*
 * Tests how touches and the mouse reach widgets: which graphic under a point takes a press, and
 * which object then gets the drag, up and click. Widgets are hit through their Image, and a Probe
 * or a Button's listeners write what arrives into the fixture's log. The helpers down, move and up
 * feed one input change, run one frame and hand back what was logged, so a comparison fails on an
 * extra event as well as on a missing one. A pressed finger has to be lifted before its id can
 * start a new press, which is why the tables release at the end of a row.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

using Log = std::vector<std::string>;

/// Writes every pointer event it gets as "name.Hook".
class Probe : public Component, public PointerHandler {
public:
    // The probe keeps a pointer to the fixture's log, so the log must outlive it.
    Probe(Log& log, std::string label) : log_(&log), label_(std::move(label)) {}
    void OnPointerDown(const PointerEventData& e) override { note("Down", e); }
    void OnDrag(const PointerEventData& e) override { note("Drag", e); }
    void OnPointerUp(const PointerEventData& e) override { note("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { note("Click", e); }
    PointerEventData last;

private:
    // Keeps a copy of the whole event as well as its name, so a test can look at positions and
    // movement after the frame has ended. A later hook overwrites it.
    void note(const char* hook, const PointerEventData& e) {
        log_->push_back(label_ + "." + hook);
        last = e;
    }
    Log* log_;
    std::string label_;
};

class EventSystemTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        events = GameObject::create("EventSystem")->addComponent<EventSystem>();
        canvas = makeCanvas("Canvas", 0);
    }
    // The check comes after the engine's own teardown: by then the event system has to have
    // cleared the static pointer, or the next test would start with a stale one.
    void TearDown() override {
        EngineTest::TearDown();
        EXPECT_EQ(EventSystem::current, nullptr);
    }

    // The canvas fills the screen, so a child anchored at the lower left is placed from the
    // screen's corner, and the touch positions in the tests can be read against widget coordinates
    // directly.
    GameObject* makeCanvas(const std::string& name, int sortOrder) {
        GameObject* g = GameObject::create(name);
        g->addComponent<Canvas>()->sortOrder = sortOrder;
        g->addComponent<RectTransform>()->stretch();
        return g;
    }
    /// An image with its lower-left corner at `at` (canvas units), with a probe unless told not.
    GameObject* widget(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, bool probe = true) {
        GameObject* g = GameObject::create(name, &parent->transform());
        g->addComponent<RectTransform>()->place({0, 0}, size, at, {0, 0});
        g->addComponent<Image>();
        if (probe) g->addComponent<Probe>(log, name);
        return g;
    }
    // The swap leaves the fixture's log empty, so the next call starts from nothing.
    Log take() {
        Log out;
        out.swap(log);
        return out;
    }
    /// Feeds a press and runs its frame, and so on: each returns the events of that frame.
    Log down(int finger, Vec2 p) {
        engine().input().touchDown(finger, p);
        frames(1);
        return take();
    }
    Log move(int finger, Vec2 p) {
        engine().input().touchMove(finger, p);
        frames(1);
        return take();
    }
    Log up(int finger, Vec2 p) {
        engine().input().touchUp(finger, p);
        frames(1);
        return take();
    }

    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    Log log;
};

TEST_F(EventSystemTest, PressedWidgetGetsDragAndUpEvenAfterThePointerLeaves) {
    // A covers 100 to 200 on both axes and B covers x 400 to 500, y 100 to 200. So (150, 150) is
    // on A, (450, 150) on B and (700, 700) on neither.
    GameObject* a = widget("A", canvas, {100, 100}, {100, 100});
    widget("B", canvas, {400, 100}, {100, 100});
    struct Row {
        const char* name;
        Vec2 dragTo;
        Vec2 releaseAt;
        Log onRelease;
    };
    // The click depends on where the finger lifts, not on the way there: the third row wanders off
    // to (700, 700), lifts at (120, 120) inside A and still clicks. B stays silent even when the
    // finger is lifted over it, because the press belongs to A.
    const std::vector<Row> rows = {
        {"released over it", {160, 160}, {170, 170}, {"A.Up", "A.Click"}},
        {"left and released over another widget", {450, 150}, {450, 150}, {"A.Up"}},
        {"left and came back", {700, 700}, {120, 120}, {"A.Up", "A.Click"}},
        {"released over nothing", {700, 700}, {700, 700}, {"A.Up"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(down(3, {150, 150}), Log{"A.Down"});
        EXPECT_EQ(events->pressedObject(3), a);
        EXPECT_EQ(move(3, row.dragTo), Log{"A.Drag"});
        frames(1);
        EXPECT_TRUE(take().empty()) << "no drag while the pointer holds still";
        // In the first row the finger lifts at (170, 170) after a drag to (160, 160). That last
        // step brings no extra drag, only the up and the click.
        EXPECT_EQ(up(3, row.releaseAt), row.onRelease);
        EXPECT_EQ(events->pressedObject(3), nullptr);
        frames(1);
        EXPECT_TRUE(take().empty());
    }

    // The event data: pointer, positions, movement, pressed object.
    Probe* probe = a->getComponent<Probe>();
    // The movement is the difference between the two points, (130 - 110, 125 - 120) = (20, 5),
    // while pressPosition stays where the finger went down. The probe's last event is the drag, as
    // the finger is lifted only after the checks.
    down(5, {110, 120});
    move(5, {130, 125});
    EXPECT_EQ(probe->last.pointerId, 5);
    EXPECT_EQ(probe->last.position, Vec2(130, 125));
    EXPECT_EQ(probe->last.delta, Vec2(20, 5));
    EXPECT_EQ(probe->last.pressPosition, Vec2(110, 120));
    EXPECT_EQ(probe->last.pointerPress.get(), a);
    up(5, {130, 125});
}

TEST_F(EventSystemTest, TopmostWidgetTakesThePress) {
    // Back covers 100 to 300 and Front 150 to 350 on both axes, so (200, 200) is on both and (120,
    // 200) on Back alone.
    GameObject* back = widget("Back", canvas, {100, 100}, {200, 200});
    GameObject* front = widget("Front", canvas, {150, 150}, {200, 200});  // later sibling: on top
    // Placed relative to Back, so on the screen it covers x 100 to 140 and y 260 to 300. The press
    // at (120, 280) hits its graphic, finds no handler there and climbs to Back.
    widget("Inner", back, {0, 160}, {40, 40}, false);                     // child without a handler
    GameObject* over = makeCanvas("Over", 5);
    // Covers 0 to 120, so at (110, 110) it overlaps Back, and only the sort order decides between
    // them.
    widget("High", over, {0, 0}, {120, 120});
    GameObject* under = makeCanvas("Under", -1);  // built later but sorted below
    widget("Low", under, {0, 0}, {1280, 720});
    GameObject* twin = makeCanvas("Twin", 7);
    widget("TwinFirst", twin, {1100, 0}, {100, 100});
    GameObject* twin2 = makeCanvas("Twin2", 7);  // the same sort order, later in the hierarchy: on top
    widget("TwinSecond", twin2, {1100, 0}, {100, 100});

    struct Row {
        const char* name;
        std::function<void()> change;
        Vec2 at;
        const char* gets;  // "" for nothing
    };
    // The rows run in order on one scene and their changes stay in force, so moving a row can
    // change what the later ones find.
    const std::vector<Row> rows = {
        {"overlap: the later sibling", [] {}, {200, 200}, "Front"},
        {"only the back one there", [] {}, {120, 200}, "Back"},
        {"a child's press goes to the nearest handler above it", [] {}, {120, 280}, "Back"},
        {"the higher canvas wins", [] {}, {110, 110}, "High"},
        {"the lower canvas catches the rest", [] {}, {1000, 600}, "Low"},
        {"of equal sort orders, the later canvas", [] {}, {1150, 50}, "TwinSecond"},
        {"untouchable front lets the press through",
         [&] { front->getComponent<Image>()->raycastTarget = false; },
         {200, 200},
         "Back"},
        {"hidden front is skipped",
         [&] {
             // This row and the two after it first undo the change of the row before, so that one
             // thing at a time is wrong with Front.
             front->getComponent<Image>()->raycastTarget = true;
             front->setActive(false);
         },
         {200, 200},
         "Back"},
        {"disabled image is skipped",
         [&] {
             front->setActive(true);
             front->getComponent<Image>()->setEnabled(false);
         },
         {200, 200},
         "Back"},
        {"disabled handler: the press stops at its graphic",
         [&] {
             // The Image is still there to be hit, so it takes the press although nobody hears it.
             // The press doesn't fall through to Back or Low, which also lie under (200, 200).
             front->getComponent<Image>()->setEnabled(true);
             front->getComponent<Probe>()->setEnabled(false);
         },
         {200, 200},
         ""},
        {"hidden canvas is skipped", [&] { over->setActive(false); }, {110, 110}, "Back"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        Log got = down(1, row.at);
        // Frees finger 1 for the next row. The events of the release are dropped, as only the
        // press is compared.
        up(1, row.at);
        // The whole frame's log is compared, so a second widget that also heard the press would
        // fail the row.
        EXPECT_EQ(got, row.gets[0] ? Log{std::string(row.gets) + ".Down"} : Log{});
    }
}

TEST_F(EventSystemTest, PointersKeepTheirOwnPressedWidgets) {
    widget("Stick", canvas, {0, 0}, {300, 300});
    widget("Look", canvas, {640, 0}, {640, 720});
    // Covers x 1100 to 1200 and y 100 to 200, inside Look's area. As the later sibling it is on
    // top, so a new press there goes to Fire.
    widget("Fire", canvas, {1100, 100}, {100, 100});  // over the look area

    EXPECT_EQ(down(0, {150, 150}), Log{"Stick.Down"});
    EXPECT_EQ(down(1, {800, 400}), Log{"Look.Down"});
    // Both fingers move before the one frame runs. That frame reports both drags, finger 0 first,
    // each to the widget its own finger pressed.
    engine().input().touchMove(0, {170, 150});
    engine().input().touchMove(1, {820, 420});
    frames(1);
    EXPECT_EQ(take(), (Log{"Stick.Drag", "Look.Drag"}));
    EXPECT_EQ(down(2, {1150, 150}), Log{"Fire.Down"});
    // The look finger crossing the fire button still drags the look area.
    EXPECT_EQ(move(1, {1150, 160}), Log{"Look.Drag"});
    EXPECT_EQ(up(2, {1150, 150}), (Log{"Fire.Up", "Fire.Click"}));
    EXPECT_EQ(move(0, {200, 150}), Log{"Stick.Drag"});
    // Finger 1 lifts at (1150, 160), which is inside Look but under Fire. The topmost widget there
    // is not the pressed one, so there is no click.
    EXPECT_EQ(up(1, {1150, 160}), Log{"Look.Up"});
    EXPECT_EQ(up(0, {200, 150}), (Log{"Stick.Up", "Stick.Click"}));

    // A finger taken away by the system: up without a click.
    down(4, {150, 150});
    engine().input().touchCancel(4);
    frames(1);
    EXPECT_EQ(take(), Log{"Stick.Up"});
    // A finger that vanishes (multi-touch switched off): the same.
    down(5, {150, 150});
    down(6, {800, 400});
    // With two fingers down, only finger 6 is taken away: Look gets its up without a click, and
    // Stick, held by finger 5, hears nothing.
    Input::setMultiTouchEnabled(false);
    frames(1);
    EXPECT_EQ(take(), Log{"Look.Up"});
}

TEST_F(EventSystemTest, ButtonsRunTheirListsAndMouseActsAsAPointer) {
    GameObject* g = widget("Fire", canvas, {100, 100}, {100, 100}, false);
    Button* button = g->addComponent<Button>();
    button->onPointerDown.push_back([this] { log.push_back("down"); });
    button->onPointerUp.push_back([this] { log.push_back("up"); });
    button->onClick.push_back([this] { log.push_back("click"); });

    EXPECT_EQ(down(0, {150, 150}), Log{"down"});
    EXPECT_EQ(up(0, {150, 150}), (Log{"up", "click"}));
    // Dragged off before the release, so the button hears the up but no click.
    down(0, {150, 150});
    move(0, {600, 600});
    EXPECT_EQ(up(0, {600, 600}), Log{"up"});

    InputState& in = engine().input();
    // The mouse has to be over the button before it is pressed, since the press goes to whatever
    // lies under its position.
    in.mouseMove({120, 120});
    in.mouseButton(0, true);
    frames(1);
    EXPECT_EQ(take(), Log{"down"});
    // The mouse has a pointer id of its own and is looked up by it like a finger.
    EXPECT_EQ(events->pressedObject(InputState::kMouseFingerId), g);
    in.mouseButton(0, false);
    frames(1);
    EXPECT_EQ(take(), (Log{"up", "click"}));

    // With interactable off, a release over the button runs neither onPointerUp nor onClick.
    button->interactable = false;
    down(0, {150, 150});
    EXPECT_TRUE(up(0, {150, 150}).empty());
}

TEST_F(EventSystemTest, RaycastAllListsEveryGraphicUnderAPoint) {
    // Panel covers x 0 to 600 and y 0 to 400, Icon 50 to 150 on both axes, Badge 80 to 120 and
    // Cross 90 to 110. So (100, 100) is on all four, and (60, 60) on Icon and Panel only.
    GameObject* panel = widget("Panel", canvas, {0, 0}, {600, 400}, false);
    widget("Icon", panel, {50, 50}, {100, 100}, false);
    widget("Badge", panel, {80, 80}, {40, 40}, false);
    // The label lies under the first two points, yet it is missing from the expected names,
    // because a Text doesn't take raycasts unless told to.
    GameObject* label = GameObject::create("Label", &panel->transform());
    label->addComponent<RectTransform>()->place({0, 0}, {200, 200}, {0, 0}, {0, 0});
    label->addComponent<Text>()->text = "untouchable by default";
    widget("Hidden", panel, {0, 0}, {600, 400}, false)->setActive(false);
    GameObject* hud = makeCanvas("Hud", 2);
    widget("Cross", hud, {90, 90}, {20, 20}, false);

    struct Row {
        const char* name;
        Vec2 at;
        std::vector<std::string> names;
    };
    const std::vector<Row> rows = {
        {"stack", {100, 100}, {"Cross", "Badge", "Icon", "Panel"}},
        {"icon only", {60, 60}, {"Icon", "Panel"}},
        {"panel only", {500, 300}, {"Panel"}},
        {"nothing", {1000, 600}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> names;
        // The names are kept in the order of the hits, so the comparison also checks that the
        // topmost graphic comes first.
        for (const RaycastResult& hit : events->raycastAll(row.at)) names.push_back(hit.gameObject->name());
        EXPECT_EQ(names, row.names);
    }

    engine().input().mouseMove({1000, 600});
    frames(1);
    EXPECT_FALSE(events->isPointerOverUi()) << "the mouse hovers over nothing";
    engine().input().mouseMove({60, 60});
    // The mouse is over Icon while finger 2 is down on an empty spot. The call without an id
    // answers for the mouse, the others for the given finger, and an id that isn't down, such as
    // 9, gives false.
    engine().input().touchDown(2, {1000, 600});
    frames(1);
    EXPECT_TRUE(events->isPointerOverUi());
    EXPECT_FALSE(events->isPointerOverUi(2));
    EXPECT_FALSE(events->isPointerOverUi(9));
}

TEST_F(EventSystemTest, RoutesAtTimeScaleZeroAndOnlyTheCurrentSystemRoutes) {
    widget("Pause", canvas, {0, 0}, {100, 100});
    engine().setTimeScale(0.0f);
    down(0, {50, 50});
    EXPECT_EQ(up(0, {50, 50}), (Log{"Pause.Up", "Pause.Click"}));
    engine().setTimeScale(1.0f);

    // The newest system becomes the current one, and the first is still in the scene. If both
    // routed, the log would hold the up and the click twice.
    EventSystem* second = GameObject::create("EventSystem2")->addComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current, second);
    down(0, {50, 50});
    EXPECT_EQ(up(0, {50, 50}), (Log{"Pause.Up", "Pause.Click"})) << "one system routes, not two";
}

}  // namespace
}  // namespace kestrel::engine
