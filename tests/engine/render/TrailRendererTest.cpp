/*
 * Moves an object in known steps and checks which points its trail records, when they expire and
 * when recording stops or starts afresh. Points are recorded during frames, so the helper moves
 * the object first and runs a frame after it; the first point is therefore one step from the
 * start.
 */
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace kestrel::engine {
namespace {

class TrailRendererTest : public testing::EngineTest {
protected:
    TrailRenderer* trail() {
        auto* t = GameObject::create("Mover")->addComponent<TrailRenderer>();
        t->time = 0.5f;
        t->minVertexDistance = 1.0f;
        return t;
    }
    // Moves the object by `step` along X before each of `count` frames.
    void move(TrailRenderer& t, float step, int count) {
        for (int i = 0; i < count; ++i) {
            t.transform().setPosition(t.transform().position() + Vec3(step, 0.0f, 0.0f));
            frames(1);
        }
    }
};

TEST_F(TrailRendererTest, KeepsAPointEachMinimumDistanceMoved) {
    struct Row {
        const char* what;
        float step;
        int frames;
        std::vector<float> xs;
    };
    // The distance is measured from the last point kept. Four steps of 0.25 end at 1.0, just 0.75
    // from the first point. Long steps are not filled in with points between.
    const Row rows[] = {
        {"a quarter a frame: every fourth frame", 0.25f, 9, {0.25f, 1.25f, 2.25f}},
        {"just short of the distance", 0.25f, 4, {0.25f}},
        {"faster than the distance: every frame", 1.5f, 3, {1.5f, 3.0f, 4.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TrailRenderer* t = trail();
        // Ten seconds, so that no point expires while spacing is being checked.
        t->time = 10.0f;
        move(*t, row.step, row.frames);
        ASSERT_EQ(t->points().size(), row.xs.size());
        for (std::size_t i = 0; i < row.xs.size(); ++i) EXPECT_FLOAT_EQ(t->points()[i].position.x, row.xs[i]);
        GameObject::destroy(&t->gameObject());
        frames(1);
    }
}

TEST_F(TrailRendererTest, PointsExpireAfterTheirTimeOldestFirst) {
    TrailRenderer* t = trail();
    move(*t, 1.0f, 3);  // three points, a frame apart
    ASSERT_EQ(t->points().size(), 3u);
    frames(26);  // the oldest is 0.47 s old
    EXPECT_EQ(t->points().size(), 3u);
    // The oldest point is now 30 frames old and the next one 29, so exactly one has reached 0.5 s.
    frames(2);  // 0.5 s: the oldest goes
    ASSERT_EQ(t->points().size(), 2u);
    EXPECT_FLOAT_EQ(t->points().front().position.x, 2.0f);
    frames(2);
    EXPECT_TRUE(t->points().empty());
}

TEST_F(TrailRendererTest, StopsRecordingWhenNotEmittingAndStartsEmptyWhenShownAgain) {
    TrailRenderer* t = trail();
    t->time = 10.0f;
    move(*t, 1.0f, 3);
    t->emitting = false;
    move(*t, 1.0f, 3);
    EXPECT_EQ(t->points().size(), 3u);
    t->emitting = true;

    GameObject& g = t->gameObject();
    g.setActive(false);
    g.transform().setPosition(Vec3(100.0f, 0.0f, 0.0f));  // a pooled tracer fired again elsewhere
    g.setActive(true);
    // Empty before a frame has run, so no stretch of trail can join the old place to the new one.
    EXPECT_TRUE(t->points().empty());
    frames(1);
    ASSERT_EQ(t->points().size(), 1u);
    EXPECT_FLOAT_EQ(t->points().front().position.x, 100.0f);
    t->clear();
    EXPECT_TRUE(t->points().empty());
}

}  // namespace
}  // namespace kestrel::engine
