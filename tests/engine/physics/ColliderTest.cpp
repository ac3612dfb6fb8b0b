#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace kestrel::engine::physicstest {
namespace {

using ColliderTest = PhysicsFixture;

TEST_F(ColliderTest, TerrainRayHeightsFollowTheDocumentedTriangleSplit) {
    // A 3 x 3 grid with one raised point in the middle: every cell is a saddle, so the two
    // possible splits give different heights.
    const Vec3 origin(10.0f, 2.0f, -5.0f);
    GameObject* t = object("Terrain", origin);
    auto* terrain =
        t->addComponent<TerrainCollider>(3, 3, 2.0f, std::vector<float>{0, 0, 0, 0, 4, 0, 0, 0, 0});

    struct Case {
        float x, z;    // local
        float height;  // on the split (c, r + 1)-(c + 1, r)
    };
    const Case cases[] = {
        {1.5f, 1.5f, 2.0f},  // cell (0, 0), beyond its diagonal: the other split would give 3
        {0.5f, 0.5f, 0.0f},  // cell (0, 0), before it: the other split would give 1
        {1.2f, 0.6f, 0.0f},  // fx + fz = 0.9, just before the diagonal
        {1.2f, 1.0f, 0.4f},  // fx + fz = 1.1, just beyond it
        {2.0f, 2.0f, 4.0f},  // the raised point itself
        {2.5f, 1.5f, 3.0f},  // cell (1, 0): its diagonal runs through the raised point
        {3.5f, 3.5f, 0.0f},  // cell (1, 1), beyond its diagonal, away from the raised point
        {2.5f, 2.5f, 2.0f},  // cell (1, 1), before it: the other split would give 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + ", " + std::to_string(c.z));
        EXPECT_NEAR(terrain->sampleHeight(c.x, c.z), c.height, 1e-4f);
        RaycastHit hit;
        Vec3 above = origin + Vec3(c.x, 50.0f, c.z);
        ASSERT_TRUE(Physics::raycast(above, math::kDown, hit, 100.0f));
        EXPECT_EQ(hit.collider, terrain);
        EXPECT_NEAR(hit.point.y, origin.y + c.height, 1e-3f);
        // One-sided: from below the surface the ray passes.
        EXPECT_FALSE(Physics::raycast(origin + Vec3(c.x, c.height - 1.0f, c.z), math::kUp, 100.0f));
    }

    // The transform's scale stretches the heights and the grid.
    t->transform().setLocalScale(Vec3(2.0f, 0.5f, 2.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(origin + Vec3(3.0f, 50.0f, 3.0f), math::kDown, hit, 100.0f));
    EXPECT_NEAR(hit.point.y, origin.y + 0.5f * terrain->sampleHeight(1.5f, 1.5f), 1e-3f);
}

TEST_F(ColliderTest, BodiesLandOnTheTerrainAndRestOnItsSurface) {
    // A flat-topped hill of 4 x 4 cells; a ball (one convex shape) and a ball offset in its body
    // (a compound) dropped from 2 m over points of its top, on grid points, edges and diagonals.
    std::vector<float> heights(25, 0.0f);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) heights[std::size_t(r * 5 + c)] = 1.0f;
    GameObject* t = object("Terrain", Vec3(0.0f));
    auto* terrain = t->addComponent<TerrainCollider>(5, 5, 2.0f, std::move(heights));
    struct Spot {
        float x, z;
    };
    const Spot spots[] = {{2.5f, 2.5f}, {4.0f, 4.0f}, {5.5f, 3.0f}, {3.0f, 5.5f}, {4.0f, 2.6f}};
    std::vector<std::pair<GameObject*, float>> balls;  // and the surface under them
    for (const Spot& spot : spots) {
        for (bool offset : {false, true}) {
            float surface = terrain->sampleHeight(spot.x, spot.z);
            GameObject* b = object("Ball", Vec3(spot.x, surface + 2.0f, spot.z));
            auto* shape = b->addComponent<SphereCollider>(0.25f);
            auto* body = b->addComponent<Rigidbody>();
            body->setFreezeRotation(true);  // stays on its spot
            body->setDrag(5.0f);
            if (offset) {
                shape->setCenter(Vec3(0.0f, 0.25f, 0.0f));
                body->setCenterOfMass(Vec3(0.0f, 0.25f, 0.0f));
                b->transform().setPosition(b->transform().position() - Vec3(0.0f, 0.25f, 0.0f));
            }
            balls.emplace_back(b, surface);
        }
    }
    seconds(3.0f);
    for (std::size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(i);
        auto [b, surface] = balls[i];
        float lowest = b->getComponent<Rigidbody>()->worldCenterOfMass().y - 0.25f;
        EXPECT_NEAR(lowest, surface, 0.02f);
    }
}

TEST_F(ColliderTest, ABadTerrainGridHasNoShape) {
    GameObject* t = object("Terrain", Vec3(0.0f));
    auto* terrain = t->addComponent<TerrainCollider>(3, 3, 1.0f, std::vector<float>(8, 0.0f));
    EXPECT_FALSE(Physics::raycast(Vec3(1.0f, 5.0f, 1.0f), math::kDown, 10.0f));
    EXPECT_FALSE(terrain->inWorld());
    terrain->setHeights(3, 3, 1.0f, std::vector<float>(9, 1.0f));
    EXPECT_TRUE(Physics::raycast(Vec3(1.0f, 5.0f, 1.0f), math::kDown, 10.0f));
    EXPECT_TRUE(terrain->inWorld());
}

TEST_F(ColliderTest, AMeshColliderIsHitFromItsFrontOnly) {
    // A 4 x 4 quad at y = 1 whose triangles face up ((v1 - v0) x (v2 - v0) along +Y).
    std::vector<Vec3> v{{-2, 1, -2}, {-2, 1, 2}, {2, 1, 2}, {2, 1, -2}};
    std::vector<std::uint32_t> i{0, 1, 2, 0, 2, 3};
    EXPECT_GT(math::cross(v[1] - v[0], v[2] - v[0]).y, 0.0f);
    GameObject* m = object("Floor", Vec3(0.0f));
    auto* mesh = m->addComponent<MeshCollider>(v, i);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0.5f, 5.0f, 0.5f), math::kDown, hit, 10.0f));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_TRUE(math::approxEqual(hit.normal, math::kUp, 1e-4f));
    EXPECT_FALSE(Physics::raycast(Vec3(0.5f, -5.0f, 0.5f), math::kUp, 10.0f));

    // An index past the vertices leaves it without a shape.
    mesh->setMesh(v, {0, 1, 7});
    EXPECT_FALSE(Physics::raycast(Vec3(0.5f, 5.0f, 0.5f), math::kDown, 10.0f));
}

TEST_F(ColliderTest, ACollidersCentreAndParentsScaleCount) {
    GameObject* parent = object("Parent", Vec3(0.0f, 0.0f, 10.0f));
    parent->transform().setLocalScale(Vec3(2.0f));
    GameObject* child = box("Child", Vec3(0.0f), Vec3(1.0f), 0, false, &parent->transform());
    child->getComponent<Collider>()->setCenter(Vec3(0.0f, 0.0f, -1.0f));  // 2 m nearer, scaled
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0.0f), math::kForward, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);  // 10 - 2 - 1
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(child->getComponent<Collider>()->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace kestrel::engine::physicstest
