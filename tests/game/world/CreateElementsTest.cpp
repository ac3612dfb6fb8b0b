// The placement tool: camera moves from the axes, clicks place copies where the pointer meets the
// terrain at a random size, Z takes them back.
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "game/world/CreateElements.h"
#include "tests/support/GameFixture.h"

#include <cmath>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;

class CreateElementsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Rolling ground, 200 m across around the origin.
        std::vector<float> heights;
        for (int r = 0; r < kPoints; ++r) {
            for (int c = 0; c < kPoints; ++c)
                heights.push_back(3.0f * std::sin(0.3f * float(c)) + 2.0f * std::cos(0.2f * float(r)));
        }
        GameObject* groundObj = GameObject::create("Terrain");
        groundObj->transform().setPosition(Vec3(-100.0f, 0.0f, -100.0f));
        terrain = groundObj->addComponent<TerrainCollider>(kPoints, kPoints, 200.0f / float(kPoints - 1), heights);
        eye = GameObject::create("Toolcamera");
        eye->transform().setPositionAndRotation(Vec3(0.0f, 30.0f, 0.0f),
                                                math::euler(90.0f, 0.0f, 0.0f));  // looking down
        eye->addComponent<Camera>();
        parent = GameObject::create("Placed");
        tool = GameObject::create("Tool")->addComponent<CreateElements>();
        tool->Cameraobj = eye;
        tool->Parentobj = parent;
        tool->Prefabobj = &marker;
        tool->Minscalevalue = 0.5f;
        tool->Maxscalevalue = 2.0f;
        frames(1);
    }
    void click(Vec2 at) {
        engine().input().mouseMove(at);
        engine().input().mouseButton(0, true);
        frames(1);
        engine().input().mouseButton(0, false);
        frames(1);
    }
    void undo() {
        engine().input().tapKey(KeyCode::Z);
        frames(2);
    }
    // Where the ray through a screen point meets the ground: stepped along until below it, then
    // halved down to a millimetre.
    Vec3 groundUnder(Vec2 at) {
        Ray r = eye->getComponent<Camera>()->screenPointToRay(at, Vec2(1280, 720));
        auto above = [&](float t) {
            const Vec3 p = r.origin + r.direction * t;
            return p.y - terrain->sampleHeight(p.x + 100.0f, p.z + 100.0f) > 0.0f;
        };
        float lo = 0.0f, hi = 0.0f;
        while (above(hi)) {
            lo = hi;
            hi += 0.25f;
        }
        while (hi - lo > 1e-3f) (above(0.5f * (lo + hi)) ? lo : hi) = 0.5f * (lo + hi);
        return r.origin + r.direction * hi;
    }
    static constexpr int kPoints = 101;

    Prefab marker{"Marker", [](GameObject& root) { root.transform().setLocalScale(Vec3(2.0f)); }};
    TerrainCollider* terrain = nullptr;
    GameObject* eye = nullptr;
    GameObject* parent = nullptr;
    CreateElements* tool = nullptr;
};

TEST_F(CreateElementsTest, AClickPlacesACopyWhereThePointerMeetsTheGround) {
    const Vec2 points[] = {{640, 360}, {1000, 500}, {100, 650}};
    for (const Vec2& p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        const std::size_t before = tool->Elementslist.size();
        const Vec3 expected = groundUnder(p);
        click(p);
        ASSERT_EQ(tool->Elementslist.size(), before + 1);
        GameObject* copy = tool->Elementslist.back().get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), "Marker(Clone)");
        EXPECT_TRUE(math::approxEqual(copy->transform().position(), expected, 0.01f));
        EXPECT_TRUE(math::approxEqual(tool->hit.point, expected, 0.01f));
        EXPECT_EQ(tool->hit.gameObject(), &terrain->gameObject());
        // Turned by the surface normal read as Euler angles, as the level was dressed.
        const Vec3 n = tool->hit.normal;
        EXPECT_LT(math::angle(copy->transform().rotation(), math::euler(n.x, n.y, n.z)), 0.01f);
        EXPECT_EQ(copy->transform().parent(), &parent->transform());
        // The template's own scale times one factor in range, the same on every axis.
        const Vec3 s = copy->transform().localScale();
        EXPECT_GE(s.x, 2.0f * 0.5f - 1e-5f);
        EXPECT_LE(s.x, 2.0f * 2.0f + 1e-5f);
        EXPECT_FLOAT_EQ(s.y, s.x);
        EXPECT_FLOAT_EQ(s.z, s.x);
    }
    // Pointing past the ground (at the sky) places nothing.
    eye->transform().setRotation(math::euler(-30.0f, 0.0f, 0.0f));
    click({640, 360});
    EXPECT_EQ(tool->Elementslist.size(), 3u);
}

TEST_F(CreateElementsTest, ZTakesTheCopiesBackLastFirstAndDoesNothingWhenNoneAreLeft) {
    click({600, 300});
    click({700, 400});
    ASSERT_EQ(tool->Elementslist.size(), 2u);
    Ref<GameObject> first = tool->Elementslist[0], second = tool->Elementslist[1];
    undo();
    EXPECT_EQ(tool->Elementslist.size(), 1u);
    EXPECT_FALSE(second);  // destroyed
    EXPECT_TRUE(first);
    undo();
    EXPECT_TRUE(tool->Elementslist.empty());
    EXPECT_FALSE(first);
    // Nothing left: Z does nothing, and a click still places.
    undo();
    undo();
    EXPECT_TRUE(tool->Elementslist.empty());
    click({640, 360});
    EXPECT_EQ(tool->Elementslist.size(), 1u);
}

TEST_F(CreateElementsTest, TheAxesMoveTheCameraOverTheGroundBySpeedAFrame) {
    tool->speed = 0.5f;
    const Vec3 before = eye->transform().position();
    engine().input().pressKey(KeyCode::RightArrow);
    engine().input().pressKey(KeyCode::UpArrow);
    frames(10);  // the keys are held from the first of these frames
    engine().input().releaseKey(KeyCode::RightArrow);
    engine().input().releaseKey(KeyCode::UpArrow);
    frames(3);
    const Vec3 moved = eye->transform().position() - before;
    EXPECT_NEAR(moved.x, 10 * 0.5f, 1e-4f);
    EXPECT_NEAR(moved.z, 10 * 0.5f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace kestrel::testing
