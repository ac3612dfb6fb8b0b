/*
 * Tests a Slider's value rules, its change notifications and its response to touch. The fixture
 * builds an event system, a canvas and one slider with a listener that appends each reported value
 * to heard, so a test can check both where the slider ends up and which reports led there. The
 * first two tests call the setters directly; the drag test goes through the engine's input state
 * and runs a frame after each touch step.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrel::engine {
namespace {

class SliderTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::create("EventSystem")->addComponent<EventSystem>();
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>()->stretch();
        GameObject* g = GameObject::create("Sensitivity", &canvas->transform());
        // Spans x 100..500 on screen.
        g->addComponent<RectTransform>()->place({0, 0}, {400, 40}, {100, 100}, {0, 0});
        g->addComponent<Image>();
        slider = g->addComponent<Slider>();
        slider->onValueChanged.push_back([this](float v) { heard.push_back(v); });
    }

    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, ValueIsClampedAndRounded) {
    struct Row {
        const char* name;
        float min, max;
        bool whole;
        float set;
        float want;
    };
    const std::vector<Row> rows = {
        {"inside", 0, 1, false, 0.25f, 0.25f},
        {"below", 0, 1, false, -3, 0},
        {"above", 0, 1, false, 7, 1},
        {"whole numbers round", 1, 10, true, 4.6f, 5},
        {"whole numbers round down", 1, 10, true, 4.4f, 4},
        {"whole numbers clamp", 1, 10, true, 42, 10},
        {"range with negatives", -5, 5, false, -2.5f, -2.5f},
    };
    // One slider serves all the rows, so each row starts from the range the previous one left. The
    // bounds go in before the value, because setValue clamps to the range in force at the call.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        slider->setWholeNumbers(row.whole);
        slider->setMinValue(row.min);
        slider->setMaxValue(row.max);
        slider->setValue(row.set);
        EXPECT_FLOAT_EQ(slider->value(), row.want);
    }
    // The last row left the range at -5..5, so 0 lies (0 + 5) / 10 = 0.5 of the way along.
    slider->setValue(0.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    // Narrowing the range pulls the value in.
    slider->setMaxValue(-1.0f);
    EXPECT_FLOAT_EQ(slider->value(), -1.0f);
}

TEST_F(SliderTest, ListenersHearEachChangeOnce) {
    slider->setMaxValue(10.0f);
    slider->setValue(3.0f);
    slider->setValue(3.0f);
    EXPECT_EQ(heard, (std::vector<float>{3.0f}));
    slider->setValue(25.0f);
    slider->setValue(12.0f);  // clamps to the same 10: no change
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 10.0f}));
    slider->setValueWithoutNotify(4.0f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(heard.size(), 2u);
    slider->setWholeNumbers(true);  // 4 is whole already
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SliderTest, DraggingSetsTheValueFromThePointersX) {
    slider->setMinValue(1.0f);
    slider->setMaxValue(9.0f);
    slider->setWholeNumbers(true);
    heard.clear();  // the range change pulled the value up to 1
    InputState& in = engine().input();

    // x 200 is (200 - 100) / 400 = 0.25 of the width, and 1 + 0.25 * 8 = 3.
    in.touchDown(0, {200, 120});  // a quarter across
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    in.touchMove(0, {300, 300});  // half way, far above the slider: the drag still counts
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    in.touchMove(0, {900, 120});  // past the right edge
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 9.0f);
    // Still clamped to 9, so neither this move nor the release may add to heard.
    in.touchMove(0, {905, 120});
    frames(1);
    in.touchUp(0, {905, 120});
    frames(1);
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 5.0f, 9.0f}));

    slider->interactable = false;
    // x 100 would map to 1, so a value still at 9 shows that the press was ignored.
    in.touchDown(0, {100, 120});
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 9.0f);
}

}  // namespace
}  // namespace kestrel::engine
