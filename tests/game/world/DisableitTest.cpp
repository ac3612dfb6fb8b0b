/*
 * Checks a component that hides its own object a set delay after each showing. Time is counted in
 * whole frames, and each case looks at both sides of the deadline: still shown one frame before
 * it, hidden one frame later. The cases differ in how the object came to be shown, including a
 * re-show with a countdown under way and reuse through a pool.
 */
#include "engine/core/Resources.h"
#include "game/world/Disableit.h"
#include "game/world/Poolmanager.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

// 0.15 s is 9 frames at 60 per second.
constexpr int kHideFrames = 9;

class DisableitTest : public testing::GameTest {};

TEST_F(DisableitTest, HidesItsObjectTheDelayAfterEachShowing) {
    GameObject* g = GameObject::create("Effect");
    auto* d = g->addComponent<Disableit>();
    EXPECT_FLOAT_EQ(d->Timedelay, 0.15f);
    frames(kHideFrames - 1);
    EXPECT_TRUE(g->activeSelf());
    frames(1);
    EXPECT_FALSE(g->activeSelf());

    struct Row {
        const char* what;
        int hiddenFor;  // frames between hiding and showing again; -1: hidden and re-shown at once
        int shownFor;   // frames it had been shown before that, counted from the last showing
    };
    const Row rows[] = {
        {"after it hid itself", 4, 0},
        {"re-shown at once, pending hide left over", -1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.hiddenFor < 0) {
            g->setActive(true);
            frames(row.shownFor);
            ASSERT_TRUE(g->activeSelf());
            // Five of the nine frames have passed, so the old countdown has four left. If it
            // outlived the re-show, the object would vanish after 4 frames and fail the check made
            // after 8.
            g->setActive(false);  // handed out again in the same frame
        } else {
            frames(row.hiddenFor);
        }
        g->setActive(true);
        frames(kHideFrames - 1);
        EXPECT_TRUE(g->activeSelf());
        frames(1);
        EXPECT_FALSE(g->activeSelf());
    }
}

TEST_F(DisableitTest, AnObjectReShownFromThePoolHidesAgainAfterTheDelay) {
    Prefab spark{"Spark", [](GameObject& root) { root.addComponent<Disableit>(); }};
    auto* pool = GameObject::create("Poolmanager")->addComponent<Poolmanager>();
    pool->Allbulletobjects.resize(1);
    pool->Allbulletobjects[0].Objecttoinstantiate = &spark;
    // With room for a single spark, the second request has to hand out the same object, which
    // sends a used one through a new countdown.
    pool->Allbulletobjects[0].Maximumvalue = 1;

    GameObject* g = pool->GetPoolobject(0);
    ASSERT_NE(g, nullptr);
    frames(kHideFrames);
    EXPECT_FALSE(g->activeSelf());
    frames(7);
    ASSERT_EQ(pool->GetPoolobject(0), g);
    frames(kHideFrames - 1);
    EXPECT_TRUE(g->activeSelf());
    frames(1);
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(DisableitTest, TheDelayIsTheOneSetBeforeShowing) {
    GameObject* g = GameObject::create("Shell");
    // The object is hidden first so that the delay is set before the showing starts the countdown.
    // 0.5 s is 30 frames: still shown after 29, gone after one more.
    g->setActive(false);
    g->addComponent<Disableit>()->Timedelay = 0.5f;
    g->setActive(true);
    frames(29);
    EXPECT_TRUE(g->activeSelf());
    frames(1);
    EXPECT_FALSE(g->activeSelf());
}

}  // namespace
}  // namespace kestrel
