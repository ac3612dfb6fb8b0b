/*
 * Checks which renderers count as visible to a camera, by distance, side, layer and whether both
 * are switched on, and that fog returns to its defaults when a scene loads. Visibility is worked
 * out as a frame ends, so a test places its boxes, runs a frame and then asks.
 */
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace kestrel::engine {
namespace {

class VisibilityTest : public testing::EngineTest {
protected:
    Camera* camera = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* eye = GameObject::create("Eye");
        camera = eye->addComponent<Camera>();
        // Set here because the rows about the far clip depend on it: a 1 m box at 302 begins at
        // 301.5 and is outside.
        camera->farClipPlane = 300.0f;
        camera->cullingMask = ~(1u << 13);
    }
    Renderer* boxAt(Vec3 position, int layer = 0) {
        GameObject* g = GameObject::create("Box");
        g->setLayer(layer);
        g->transform().setPosition(position);
        auto* r = g->addComponent<Renderer>();
        r->localBounds = Bounds{Vec3(0.0f), Vec3(1.0f)};
        return r;
    }
};

TEST_F(VisibilityTest, SeenOnlyInsideAnEnabledCamerasFrustumAndMask) {
    struct Row {
        const char* what;
        Vec3 at;
        int layer;
        bool seen;
    };
    // At 10 m the view reaches 10 * tan(30) * 16 / 9, about 10.3 m to the side. A box at x = 10
    // spans 9.5 to 10.5, and being partly inside is enough.
    const Row rows[] = {
        {"ahead", Vec3(0, 0, 10), 0, true},
        {"behind", Vec3(0, 0, -10), 0, false},
        {"past the far clip", Vec3(0, 0, 302), 0, false},
        {"just inside the far clip", Vec3(0, 0, 299), 0, true},
        {"off to the side", Vec3(40, 0, 10), 0, false},
        {"at the edge of the view", Vec3(10, 0, 10), 0, true},  // 60 degrees high, 16:9 wide
        {"on a layer the camera skips", Vec3(0, 0, 10), 13, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Renderer* r = boxAt(row.at, row.layer);
        EXPECT_FALSE(r->isVisible());  // not before a frame has ended
        frames(1);
        EXPECT_EQ(r->isVisible(), row.seen);
        GameObject::destroy(&r->gameObject());
    }
    Renderer* r = boxAt(Vec3(0, 0, 10));
    frames(1);
    ASSERT_TRUE(r->isVisible());
    camera->setEnabled(false);
    frames(1);
    EXPECT_FALSE(r->isVisible());
    // The camera is switched on again first, so that the inactive object is the one reason left
    // for not being seen.
    camera->setEnabled(true);
    r->gameObject().setActive(false);
    frames(1);
    EXPECT_FALSE(r->isVisible());
}

TEST_F(VisibilityTest, OrthographicCamerasSeeABox) {
    camera->orthographic = true;
    // Half the view's height: the camera sees up to y = 25, and the box at 30 begins at 29.5.
    camera->orthographicSize = 25.0f;
    Renderer* inside = boxAt(Vec3(20, 0, 50));
    Renderer* outside = boxAt(Vec3(0, 30, 50));
    frames(1);
    EXPECT_TRUE(inside->isVisible());
    EXPECT_FALSE(outside->isVisible());
}

TEST_F(VisibilityTest, FogGoesBackToItsDefaultsAtASceneLoad) {
    engine().registerScene("Foggy", 0, [](Scene&) {
        RenderSettings::fog().enabled = true;
        RenderSettings::fog().endDistance = 1100.0f;
    });
    engine().registerScene("Plain", 1, [](Scene&) {});
    engine().loadSceneNow("Foggy");
    // The values set by the scene's own function survive its load, so the defaults are restored
    // before that function runs, not after.
    EXPECT_TRUE(RenderSettings::fog().enabled);
    EXPECT_EQ(RenderSettings::fog().endDistance, 1100.0f);
    // This scene sets nothing, so what is read next are the defaults.
    engine().loadSceneNow("Plain");
    EXPECT_FALSE(RenderSettings::fog().enabled);
    EXPECT_EQ(RenderSettings::fog().endDistance, 300.0f);
}

}  // namespace
}  // namespace kestrel::engine
