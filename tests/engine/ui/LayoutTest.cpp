/*
 * Checks where RectTransforms end up on the screen: the arithmetic of anchors, pivot and size, the
 * canvas scale at different screen sizes, nesting, and the way back from a screen point to local
 * coordinates. The tables give rects in pixels as lower-left corner, width and height, with y
 * going up. Elements hang from the fixture's stretched canvas, and a new screen size is set
 * through screen(), which runs a frame before the rects are read.
 */
#include "engine/ui/Layout.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

class LayoutTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>()->stretch();
    }
    // The frame lets the canvas take up the new size; the tests read their rects after it.
    void screen(int w, int h) {
        engine().input().setScreenSize(w, h);
        frames(1);
    }
    RectTransform* element(const std::string& name, Transform* parent) {
        return GameObject::create(name, parent)->addComponent<RectTransform>();
    }

    GameObject* canvas = nullptr;
};

// Compares with a small tolerance, as the rects are the result of float arithmetic.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_F(LayoutTest, AnchorsAndPivotsUnderACanvas) {
    struct Row {
        const char* name;
        int screenW, screenH;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect want;
    };
    // The size is the span between the anchors plus sizeDelta, and the pivot is the point placed
    // at the anchor. Centre: 640 - 50 = 590 and 360 - 25 = 335. With a margin: 1280 - 40 = 1240
    // wide, centred, so it starts at 20. At 640 x 720 the scale is 0.5, so the 100 x 50 element is
    // 50 x 25 pixels and starts at 320 - 25 = 295 and 360 - 12.5 = 347.5.
    const std::vector<Row> rows = {
        {"centre", 1280, 720, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"centre, offset", 1280, 720, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {40, -30}, {100, 50}, {630, 305, 100, 50}},
        {"bottom-left corner", 1280, 720, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner", 1280, 720, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1170, 650, 100, 50}},
        {"top-right anchor, centre pivot",
         1280,
         720,
         {1, 1},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {1230, 695, 100, 50}},
        {"stretched with a margin", 1280, 720, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
        {"bottom bar", 1280, 720, {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 80}, {0, 0, 1280, 80}},
        {"left half", 1280, 720, {0, 0}, {.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 640, 720}},
        // Twice the reference: everything doubles.
        {"2560x1440 centre", 2560, 1440, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {1180, 670, 200, 100}},
        {"2560x1440 corner", 2560, 1440, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {2340, 1300, 200, 100}},
        // Wider than the reference: height decides (scale 1), the canvas gains width.
        {"1920x720 corner", 1920, 720, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 650, 100, 50}},
        {"1920x720 centre", 1920, 720, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {910, 335, 100, 50}},
        // Narrower: width decides (scale 0.5), the canvas gains height.
        {"640x720 centre", 640, 720, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {295, 347.5f, 50, 25}},
        {"640x720 top-left", 640, 720, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {5, 690, 50, 25}},
    };
    RectTransform* rt = element("Element", &canvas->transform());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen(row.screenW, row.screenH);
        // One element serves the whole table, so a row sets all five layout fields and nothing
        // carries over from the row before.
        rt->anchorMin = row.anchorMin;
        rt->anchorMax = row.anchorMax;
        rt->pivot = row.pivot;
        rt->anchoredPosition = row.position;
        rt->sizeDelta = row.size;
        expectRect(screenRect(*rt), row.want);
        // Whatever the scale, the stretched canvas covers exactly the screen in pixels.
        expectRect(screenRect(*canvas->getComponent<RectTransform>()), {0, 0, float(row.screenW), float(row.screenH)});
    }
    // The scale is the smaller of width / 1280 and height / 720: 1920 x 720 gives 1.5 and 1, so 1.
    EXPECT_FLOAT_EQ(canvasScale(1280, 720), 1.0f);
    EXPECT_FLOAT_EQ(canvasScale(1920, 1080), 1.5f);
    EXPECT_FLOAT_EQ(canvasScale(1920, 720), 1.0f);
}

TEST_F(LayoutTest, NestedElementsPassThroughPlainObjectsAndFollowScale) {
    RectTransform* panel = element("Panel", &canvas->transform());
    panel->place({0, 0}, {400, 200}, {100, 100}, {0, 0});
    // A child under an object with no RectTransform hangs from the panel.
    GameObject* holder = GameObject::create("Holder", &panel->transform());
    RectTransform* corner = element("Corner", &holder->transform());
    // Anchor and pivot are both the top-right corner. The panel ends at (500, 300), so the 50 x 50
    // corner starts at (450, 250).
    corner->place({1, 1}, {50, 50}, {0, 0}, {1, 1});
    RectTransform* fill = element("Fill", &panel->transform());
    fill->stretch();
    // Stretched and 20 smaller each way, which leaves a margin of 10 on all four sides.
    fill->sizeDelta = {-20, -20};

    expectRect(screenRect(*panel), {100, 100, 400, 200});
    expectRect(screenRect(*corner), {450, 250, 50, 50});
    expectRect(screenRect(*fill), {110, 110, 380, 180});

    // Scaling the panel about its pivot (its lower-left corner) scales what hangs from it.
    panel->transform().setLocalScale({2, 2, 1});
    expectRect(screenRect(*panel), {100, 100, 800, 400});
    expectRect(screenRect(*corner), {800, 400, 100, 100});
    expectRect(screenRect(*fill), {120, 120, 760, 360});
}

TEST_F(LayoutTest, ScreenPointToLocalPoint) {
    RectTransform* rt = element("BottomRight", &canvas->transform());
    rt->place({1, 0}, {200, 100}, {0, 0}, {1, 0});  // pivot at its own bottom-right corner
    // Local coordinates have their origin at the pivot, so with the pivot at the bottom right the
    // rect reaches from x = -200 to 0.
    expectRect(localRect(*rt), {-200, 0, 200, 100});

    struct Row {
        const char* name;
        int screenW, screenH;
        Vec2 point;
        Vec2 local;
    };
    // The result is the distance from the pivot in canvas units. At 2560 x 1440 the scale is 2, so
    // (2360, 100) gives (2360 - 2560) / 2 = -100 and 100 / 2 = 50.
    const std::vector<Row> rows = {
        {"at the pivot", 1280, 720, {1280, 0}, {0, 0}},
        {"top-left corner", 1280, 720, {1080, 100}, {-200, 100}},
        {"middle", 1280, 720, {1180, 50}, {-100, 50}},
        {"outside converts too", 1280, 720, {0, 720}, {-1280, 720}},
        {"2560x1440 middle", 2560, 1440, {2360, 100}, {-100, 50}},
        {"1920x720 middle", 1920, 720, {1820, 50}, {-100, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen(row.screenW, row.screenH);
        // Starts at a value that no row expects, so a call that returned true without writing the
        // point would fail.
        Vec2 local{7, 7};
        ASSERT_TRUE(screenPointToLocalPointInRectangle(*rt, row.point, local));
        EXPECT_NEAR(local.x, row.local.x, 1e-3f);
        EXPECT_NEAR(local.y, row.local.y, 1e-3f);
    }

    // Zero width can't be undone to find a local x, so the call has to return false and leave the
    // caller's point as it was.
    rt->transform().setLocalScale({0, 1, 1});
    Vec2 untouched{7, 7};
    EXPECT_FALSE(screenPointToLocalPointInRectangle(*rt, {100, 100}, untouched));
    EXPECT_EQ(untouched, Vec2(7, 7));
}

}  // namespace
}  // namespace kestrel::engine
