/*
 * Checks two calculations that need no drawing: the world-space box of a renderer as its object
 * moves, turns and scales, and the level of detail a group picks for a given height.
 */
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace kestrel::engine {
namespace {

class RendererTest : public testing::EngineTest {};

TEST_F(RendererTest, WorldBoundsFollowThePose) {
    GameObject* g = GameObject::create("Crate");
    auto* r = g->addComponent<Renderer>();
    r->localBounds = {Vec3(0.0f, 0.5f, 0.0f), Vec3(2.0f, 1.0f, 4.0f)};
    EXPECT_EQ(r->material(), nullptr);

    struct Row {
        const char* what;
        Vec3 position;
        float yaw;
        Vec3 scale;
        Vec3 center;
        Vec3 size;
    };
    // The box stays aligned to the world axes, so a quarter turn swaps its X and Z sizes. Scale
    // acts on the centre too: 0.5 times 3 gives 1.5.
    const Row rows[] = {
        {"at rest", Vec3(0), 0.0f, Vec3(1), Vec3(0, 0.5f, 0), Vec3(2, 1, 4)},
        {"moved", Vec3(10, 0, -3), 0.0f, Vec3(1), Vec3(10, 0.5f, -3), Vec3(2, 1, 4)},
        {"scaled", Vec3(0), 0.0f, Vec3(2, 3, 1), Vec3(0, 1.5f, 0), Vec3(4, 3, 4)},
        {"turned a quarter", Vec3(0), 90.0f, Vec3(1), Vec3(0, 0.5f, 0), Vec3(4, 1, 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g->transform().setPosition(row.position);
        g->transform().setEulerAngles(Vec3(0, row.yaw, 0));
        g->transform().setLocalScale(row.scale);
        Bounds b = r->worldBounds();
        EXPECT_TRUE(math::approxEqual(b.center, row.center, 1e-4f));
        EXPECT_TRUE(math::approxEqual(b.size, row.size, 1e-4f));
        EXPECT_TRUE(b.contains(row.center));
        // A whole height above the centre is half a height past the top: at rest 1.5 against a top
        // at 1.0.
        EXPECT_FALSE(b.contains(row.center + Vec3(0, row.size.y, 0)));
    }
}

TEST_F(RendererTest, TheLevelIsTheFirstWhoseThresholdTheHeightReaches) {
    auto* group = GameObject::create("Tree")->addComponent<LODGroup>();
    // Without levels there is nothing to choose, which gives -1, the same answer as for a height
    // below the last threshold.
    EXPECT_EQ(group->levelFor(1.0f), -1);
    group->lods = {{0.6f, {}}, {0.3f, {}}, {0.05f, {}}};
    struct Row {
        float height;
        int level;
    };
    // A threshold belongs to its own level: 0.6 still gives level 0 and 0.59 gives level 1.
    const Row rows[] = {{1.0f, 0}, {0.6f, 0}, {0.59f, 1}, {0.3f, 1}, {0.1f, 2}, {0.05f, 2}, {0.049f, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        EXPECT_EQ(group->levelFor(row.height), row.level);
    }
}

}  // namespace
}  // namespace kestrel::engine
