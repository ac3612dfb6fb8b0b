/*
 * Checks the spring curve at its ends and peak, tweens that start from a given position or scale,
 * and how a toast is replaced and expires. The tween tests share one panel and read its transform
 * between steps of engine time, with each step chosen to land clearly before or after the moment
 * being tested.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Tween.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

TEST(EaseTest, SpringStartsAtZeroOvershootsAndEndsAtOne) {
    EXPECT_FLOAT_EQ(ease(Ease::Spring, 0.0f), 0.0f);
    EXPECT_NEAR(ease(Ease::Spring, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(ease(Ease::Spring, 2.0f), 1.0f, 1e-6f);  // clamped
    // Takes 101 samples from 0 to 1; a peak above 1 is the overshoot.
    float highest = 0.0f;
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, ease(Ease::Spring, i / 100.0f));
    EXPECT_GT(highest, 1.0f);
    EXPECT_EQ(easeNamed("spring"), Ease::Spring);
    // An unknown name falls back to Linear.
    EXPECT_EQ(easeNamed("bounce"), Ease::Linear);
}

class TweenTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = GameObject::create("Popup");
        rect = panel->addComponent<RectTransform>();
        rect->anchoredPosition = {0.0f, 0.0f};
    }
    GameObject* panel = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(TweenTest, MoveFromAppliesTheStartAtOnceAndEndsWhereThePanelWas) {
    tweenMoveFrom(*rect, {0.0f, 1000.0f}, 0.4f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 1000.0f);
    seconds(0.2f);
    EXPECT_LT(rect->anchoredPosition.y, 1000.0f);
    // 0.2 + 0.3 = 0.5 s, past the 0.4 s the move takes.
    seconds(0.3f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0.0f);
    EXPECT_FALSE(tweening(*rect));
}

TEST_F(TweenTest, ScaleFromHoldsThroughTheDelayAndStopFreezesIt) {
    tweenScaleFrom(*rect, Vec3{0.0f}, 0.5f, {.delay = 2.5f});
    // The 2.5 s delay and the 0.5 s tween end at 3.0 s: 2.0 s is still inside the delay, and 3.5 s
    // is past the end.
    seconds(2.0f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
    seconds(1.5f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);

    tweenScaleFrom(*rect, Vec3{0.0f}, 0.5f);
    seconds(0.1f);
    tweenStop(*rect);
    // The exact scale reached here doesn't matter, only that it no longer changes.
    const float stopped = panel->transform().localScale().x;
    seconds(1.0f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, stopped);
}

TEST_F(TweenTest, ToastShowsReplacesAndGoesByItself) {
    Toast::show("No internet connection", 1.0f);
    frames(1);
    EXPECT_EQ(Toast::shown(), "No internet connection");
    Toast::show("Link copied", 1.0f);
    EXPECT_EQ(Toast::shown(), "Link copied");
    seconds(1.5f);
    EXPECT_EQ(Toast::shown(), "");
    EXPECT_EQ(Toast::last(), "Link copied");
}

}  // namespace
}  // namespace kestrel::engine
