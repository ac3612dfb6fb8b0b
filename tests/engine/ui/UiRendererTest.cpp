/*
 * Tests UI drawing in two layers. The first tests check geometry with no window: text measuring
 * and layout, the radial fill fan, and the caret and scrolling of a field's line; those that need
 * the font skip when it can't be loaded. The second layer opens a small off-screen window, renders
 * a canvas into it and reads the pixels back, so it checks colours and positions as drawn. Each of
 * those tests renders once to warm up, then clears and renders again for the pixels it examines.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestWindow.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kestrel::engine {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns null when the font can't be loaded and drops the error text, so a caller must test the
// result and skip before using it.
std::unique_ptr<Font> loadFont() {
    std::string error;
    return Font::load(kFontPath, error);
}

TEST(FontTest, WidthGrowsWithFontSize) {
    auto font = loadFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans here";
    float small = font->measure("YOU WON", 20), medium = font->measure("YOU WON", 40),
          large = font->measure("YOU WON", 90);
    EXPECT_GT(small, 0.0f);
    EXPECT_LT(small, medium);
    EXPECT_LT(medium, large);
    // Scaled from the nearest baked size, the width stays close to proportional.
    EXPECT_NEAR(medium / small, 2.0f, 0.2f);
    // Sizes outside the baked range go to its nearest end: 200 gives 96 and 3 gives 12.
    EXPECT_EQ(Font::nearestBakedSize(30), 32);
    EXPECT_EQ(Font::nearestBakedSize(200), 96);
    EXPECT_EQ(Font::nearestBakedSize(3), 12);
}

TEST(FontTest, LayoutCentresAndClipsToTheRect) {
    auto font = loadFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans here";
    std::vector<GlyphQuad> quads;
    Rect wide{0, 0, 1000, 100};
    font->layout("YOU WON", 48, wide, Text::Align::Center, quads);
    ASSERT_EQ(quads.size(), 6u);  // the space draws nothing
    float lo = quads.front().screen.x, hi = quads.back().screen.max().x;
    // The text's outer edges should lie evenly about x = 500, the middle of the 1000 wide rect.
    // The slack of 4 allows for the blank space that glyphs carry at their sides.
    EXPECT_NEAR((lo + hi) * 0.5f, 500.0f, 4.0f);
    // Starts from impossible extremes so that the first quad replaces both.
    float bottom = 1e9f, top = -1e9f;
    for (const GlyphQuad& q : quads) {
        bottom = std::min(bottom, q.screen.y);
        top = std::max(top, q.screen.max().y);
    }
    EXPECT_NEAR((bottom + top) * 0.5f, 50.0f, 8.0f);

    // Too wide for its rect: cut at the sides, never wrapped onto another line.
    quads.clear();
    Rect narrow{100, 0, 60, 100};
    font->layout("YOU WON", 48, narrow, Text::Align::Left, quads);
    ASSERT_FALSE(quads.empty());
    EXPECT_LT(quads.size(), 6u);
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.screen.x, 100.0f);
        EXPECT_LE(q.screen.max().x, 160.0f);
        // Glyphs differ in height, so their centres may differ a little, but a wrapped line at
        // size 48 would be off by far more than 12.
        EXPECT_NEAR(q.screen.center().y, quads.front().screen.center().y, 12.0f);
    }
}

// Sums the angle at the first vertex of each triangle, so it measures a fan only if each triangle
// lists the shared centre first. The angles are unsigned, which means overlapping triangles add up
// instead of cancelling. Both edges from the centre need a length above zero, since the dot
// product is divided by them.
float coveredAngle(const std::vector<Vec2>& tris) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = tris[i + 1] - tris[i], b = tris[i + 2] - tris[i];
        sum += std::acos(glm::dot(a, b) / (glm::length(a) * glm::length(b)));
    }
    return sum;
}

TEST(RadialFillTest, FanFromTwelveOClockClockwise) {
    Rect r{0, 0, 100, 100};
    constexpr float kPi = std::numbers::pi_v<float>;
    EXPECT_TRUE(radialFillTriangles(r, 0.0f).empty());

    std::vector<Vec2> quarter = radialFillTriangles(r, 0.25f);
    // A quarter takes 2 triangles and the full turn 8, so each spans 45 degrees on average.
    ASSERT_EQ(quarter.size(), 2u * 3u);
    EXPECT_NEAR(coveredAngle(quarter), kPi / 2, 1e-4f);
    // Vertex 0 of a triangle is the centre, so vertex 1 is the first point on the rim.
    EXPECT_NEAR(quarter[1].x, 50.0f, 1e-3f);  // starts straight up
    EXPECT_NEAR(quarter[1].y, 100.0f, 1e-3f);
    EXPECT_NEAR(quarter.back().x, 100.0f, 1e-3f);  // ends at 3 o'clock
    EXPECT_NEAR(quarter.back().y, 50.0f, 1e-3f);

    std::vector<Vec2> full = radialFillTriangles(r, 1.0f);
    ASSERT_EQ(full.size(), 8u * 3u);
    EXPECT_NEAR(coveredAngle(full), 2 * kPi, 1e-3f);
    float area = 0;
    for (std::size_t i = 0; i < full.size(); i += 3) {
        Vec2 a = full[i + 1] - full[i], b = full[i + 2] - full[i];
        // Half the cross product of two edges is the triangle's area; abs makes the winding order
        // irrelevant.
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    // The full fan must fill the square out to its corners. A circle inside it would cover only
    // about 7854 of the 10000.
    EXPECT_NEAR(area, 100.0f * 100.0f, 1.0f);
}

TEST(FieldLineTest, TheCaretFollowsTheGlyphsAndLongTextScrollsToKeepItInside) {
    auto font = loadFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans here";
    // The fractional left edge tests pixel snapping: the rows expect the caret near whole pixels,
    // at 100 on the left and at 300 - 2 = 298 on the right, while it must still end within 300.4.
    const Rect inner{100.4f, 50, 200, 40};
    const std::string longText(40, 'W');
    struct Row {
        const char* name;
        std::string text;
        std::size_t caret;
        float caretX;  // where the caret's left side must be
    };
    const std::vector<Row> rows = {
        {"empty", "", 0, 100.0f},
        {"in the middle", "WAVE", 2, 100.0f + font->measure("WA", 24)},
        // A byte past the end is the end.
        {"at the end", "WAVE", 9, 100.0f + font->measure("WAVE", 24)},
        {"long text, caret at the start", longText, 0, 100.0f},
        {"long text, caret at the end: scrolled", longText, longText.size(), 300.0f - 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<GlyphQuad> quads;
        // Returns the caret's rect and fills quads with the visible glyphs; 24 is the font size
        // and 2 the caret's width.
        Rect caret = layoutFieldLine(*font, row.text, row.caret, inner, 24, 2, quads);
        EXPECT_NEAR(caret.x, row.caretX, 1.0f);
        EXPECT_EQ(caret.width, 2.0f);
        EXPECT_NEAR(caret.center().y, inner.center().y, 1e-3f);
        EXPECT_GT(caret.height, 20.0f);
        EXPECT_LE(caret.max().x, inner.max().x);
        EXPECT_EQ(quads.empty(), row.text.empty());
        for (const GlyphQuad& q : quads) {
            EXPECT_GE(q.screen.x, inner.x);
            EXPECT_LE(q.screen.max().x, inner.max().x);
            // Cutting a glyph at the side also trims its texture range, which must not turn inside
            // out.
            EXPECT_LE(q.uv0.x, q.uv1.x);
        }
        if (!quads.empty() && row.caret >= row.text.size()) {
            // The caret sits just after the last glyph, wherever the line scrolled to.
            EXPECT_NEAR(quads.back().screen.max().x, caret.x, 3.0f);
        }
    }
}

// A small off-screen window with a canvas over it.
class UiRendererGlTest : public testing::EngineTest {
protected:
    // Without a window the test is skipped before the canvas exists, so canvas stays null and the
    // test body doesn't run. The input's screen size is set from the real window, and a frame runs
    // with it before the canvas is created.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        window = testing::openTestWindow(320, 180, error);
        if (!window) GTEST_SKIP() << error;
        w = window->width();
        h = window->height();
        engine().input().setScreenSize(w, h);
        frames(1);
        canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>()->stretch();
    }
    // Also runs after a skip, when window is null and the reset does nothing. The window is
    // released before the engine fixture is torn down.
    void TearDown() override {
        window.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<Window> window;
    int w = 0, h = 0;
    GameObject* canvas = nullptr;
};

TEST_F(UiRendererGlTest, DrawsPanelTextAndHeldButton) {
    GameObject* panel = GameObject::create("Panel", &canvas->transform());
    panel->addComponent<RectTransform>()->stretch();
    panel->addComponent<Image>()->color = {1, 0, 0, 1};
    GameObject* label = GameObject::create("Label", &canvas->transform());
    label->addComponent<RectTransform>()->place({0.5f, 0.5f}, {1000, 200});
    auto* text = label->addComponent<Text>();
    text->text = "YOU WON";
    text->fontSize = 120;
    GameObject* held = GameObject::create("Held", &canvas->transform());
    held->addComponent<RectTransform>()->place({0, 0}, {160, 160}, {0, 0}, {0, 0});
    held->addComponent<Image>()->color = {0, 1, 0, 1};
    // Pressed and never released, so the button is still in its held state when drawn.
    held->addComponent<Button>()->OnPointerDown({});

    UiRenderer renderer;
    std::string error;
    {
        // The driver also keeps what it builds for its first draw.
        testing::DriverAllocations driverAllocations;
        ASSERT_TRUE(renderer.init(error)) << error;
        renderer.render(w, h);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.render(w, h);
    EXPECT_EQ(renderer.drawCalls(), 1);                   // colour quads share the glyph run
    std::vector<std::uint8_t> px = window->readPixels();  // rows top to bottom
    // UI coordinates count y up from the bottom while the pixel rows start at the top, so y = 0
    // reads row h - 1. Each pixel takes 4 bytes.
    auto at = [&](int x, int y) { return &px[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4]; };

    const std::uint8_t* red = at(w - 10, h - 10);
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[1], 15);
    EXPECT_LT(red[2], 15);

    const std::uint8_t* green = at(10, 10);  // the held button's colour, darkened
    EXPECT_LT(green[0], 15);
    // 178 is about 0.7 of 255, the share of the green that the held state leaves.
    EXPECT_NEAR(green[1], 178, 6);

    Rect r = screenRect(*label->getComponent<RectTransform>());
    int whiteish = 0;
    for (int y = int(r.y); y < int(r.max().y); ++y) {
        for (int x = int(r.x); x < int(r.max().x); ++x) {
            const std::uint8_t* p = at(x, y);
            // The panel behind the label is pure red, so requiring all three channels to be bright
            // counts only the text.
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++whiteish;
        }
    }
    EXPECT_GT(whiteish, 50);
}

TEST_F(UiRendererGlTest, DrawsAFieldsCaretPlaceholderAndTextInsideItsRect) {
    GameObject* g = GameObject::create("Name", &canvas->transform());
    g->addComponent<RectTransform>()->place({0, 0}, {800, 160}, {100, 100}, {0, 0});
    auto* field = g->addComponent<InputField>();
    // Text and caret are pure red and the placeholder pure green, so channel 0 counts the former
    // and channel 1 the latter.
    field->color = {1, 0, 0, 1};
    field->placeholderColor = {0, 1, 0, 1};
    field->placeholder = "Name";
    field->fontSize = 100;
    const Rect r = screenRect(*g->getComponent<RectTransform>());

    UiRenderer renderer;
    std::string error;
    {
        testing::DriverAllocations driverAllocations;
        ASSERT_TRUE(renderer.init(error)) << error;
        renderer.render(w, h);
    }
    auto draw = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.render(w, h);
        return window->readPixels();  // rows top to bottom
    };
    auto channel = [&](const std::vector<std::uint8_t>& px, int x, int y, int c) {
        return px[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)];
    };
    // Pixels brighter than half in a channel, inside or outside the field's rect.
    const int x0 = int(r.x), x1 = int(std::ceil(r.max().x)), y0 = int(r.y), y1 = int(std::ceil(r.max().y));
    auto count = [&](const std::vector<std::uint8_t>& px, int c, bool inside) {
        int n = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The rect's edges were rounded outward to whole pixels, so a partly covered edge
                // pixel counts as inside.
                bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (in == inside && channel(px, x, y, c) > 128) ++n;
            }
        }
        return n;
    };

    // Empty and being edited: only the caret, a line high, at the padding.
    field->activate();
    std::vector<std::uint8_t> px = draw();
    // Pixels per canvas unit, as the field is 800 units wide; the caret is expected 10 units in
    // from its left side.
    const float unit = r.width / 800.0f;
    const int caretX = int(std::round(r.x + 10.0f * unit));
    const int mid = int(r.center().y);
    EXPECT_GT(channel(px, caretX, mid, 0), 200);
    // Three pixels further right is dark again, so the caret is a thin bar and not a filled block.
    EXPECT_LT(channel(px, caretX + 3, mid, 0), 20);
    EXPECT_EQ(count(px, 1, true), 0) << "no placeholder while editing";
    frames(30);  // the caret's hidden half
    px = draw();
    EXPECT_EQ(count(px, 0, true), 0);

    field->deactivate();
    px = draw();
    EXPECT_GT(count(px, 1, true), 20) << "the placeholder";
    EXPECT_EQ(count(px, 0, true), 0) << "no caret";

    // Text far wider than the field: scrolled to the caret, and cut at the rect's sides.
    field->setText(std::string(60, 'W'));
    field->activate();
    px = draw();
    EXPECT_GT(count(px, 0, true), 100);
    EXPECT_EQ(count(px, 0, false), 0);
    EXPECT_EQ(count(px, 1, true), 0);

    // A press puts the caret at the drawn boundary nearest it, by whole characters.
    field->setText("Zo\xC3\xAB!");  // "Zoë!": the e with diaeresis is two bytes
    // The caret stops come from the last draw, so the new text has to be drawn before they are
    // read.
    draw();
    const std::vector<InputField::CaretStop> stops = field->drawnCaretStops();
    ASSERT_EQ(stops.size(), 5u);
    // Four characters give five stops. The two-byte character takes bytes 2 and 3, so the stops
    // jump from 2 to 4 and none falls inside it.
    const std::size_t bytes[] = {0, 1, 2, 4, 5};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(stops[i].byte, bytes[i]);
        if (i > 0) {
            EXPECT_GT(stops[i].x, stops[i - 1].x);
        }
    }
    struct Press {
        float x;
        std::size_t caret;
    };
    // One pixel to either side of a stop still picks that stop, and a press beyond the field's
    // left or right side goes to the start or the end of the text.
    for (const Press& p : {Press{stops[2].x + 1.0f, 2}, Press{stops[3].x - 1.0f, 4}, Press{r.x - 50.0f, 0},
                           Press{r.max().x + 50.0f, 5}}) {
        PointerEventData press;
        press.position = Vec2(p.x, r.center().y);
        field->OnPointerDown(press);
        EXPECT_EQ(field->caretPosition(), p.caret) << "pressed at " << p.x;
    }
}

}  // namespace
}  // namespace kestrel::engine
