/*
 * Builds small worlds out of colliders, bakes each into a navigation mesh and checks where that
 * mesh does and does not exist. The colliders have to be in place before bake(), because the
 * surface wakes and bakes inside that call, after the edit callback has set its values. Results
 * are then read through the static NavMesh queries, mostly by sampling a point with a short reach,
 * so that a hit on some other floor or roof cannot pass for the expected one.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <cmath>

namespace kestrel::engine::navtest {
namespace {

class NavMeshSurfaceTest : public NavFixture {};

TEST_F(NavMeshSurfaceTest, SolidBoxesLeaveNoFloorInsideAndAWalkableTop) {
    ground(60.0f);
    box("House", Vec3(0.0f, 2.5f, 0.0f), Vec3(10.0f, 6.0f, 10.0f));  // sunk half a metre, top at 5.5
    // A house turned 45 degrees and scaled by its transform: 12 m wide, top at 3.
    GameObject* turned = box("Turned", Vec3(20.0f, 1.0f, 0.0f), Vec3(6.0f, 4.0f, 6.0f), 45.0f);
    turned->transform().setLocalScale(Vec3(2.0f, 1.0f, 2.0f));
    bake();
    ASSERT_TRUE(NavMesh::hasMesh());

    struct Case {
        const char* what;
        Vec3 at;
        bool walkable;
    };
    // The two points at 5.5 tell the turned box from its axis-aligned one. On the diagonal, 5.5 m
    // along X is about 3.9 m along each of the box's own axes, inside its 6 m half-width. The
    // point (5.5, 5.5) lies 7.8 m out along one of those axes, so it is outside, though an
    // unturned 12 m box would cover it.
    const Case cases[] = {
        {"floor inside the house", Vec3(0.0f, 0.0f, 0.0f), false},
        {"floor inside, near its wall", Vec3(3.5f, 0.0f, 3.5f), false},
        {"the house's roof", Vec3(0.0f, 5.5f, 0.0f), true},
        {"floor beside the house", Vec3(7.0f, 0.0f, 0.0f), true},
        {"floor inside the turned house", Vec3(20.0f, 0.0f, 0.0f), false},
        {"floor inside it, on a diagonal", Vec3(20.0f + 5.5f, 0.0f, 0.0f), false},
        {"floor outside it, by the corner of its unturned box", Vec3(20.0f + 5.5f, 0.0f, 5.5f), true},
        {"the turned house's roof", Vec3(20.0f, 3.0f, 0.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::samplePosition(c.at, hit, 0.3f), c.walkable);
        if (c.walkable) {
            EXPECT_NEAR(hit.position.y, c.at.y, 0.2f);
        }
    }
}

TEST_F(NavMeshSurfaceTest, WaterSlabIsWalkableOnTopAndHidesTheSeabed) {
    // The seabed's top is at -8 and the water's underside at -2.3, so 5.7 m of open height lies
    // between them. The seabed must be missing because of the water above it, not for lack of
    // headroom.
    box("Seabed", Vec3(0.0f, -8.5f, 0.0f), Vec3(60.0f, 1.0f, 60.0f));
    box("Water", Vec3(0.0f, -1.3f, 0.0f), Vec3(80.0f, 2.0f, 80.0f));  // top at -0.3
    bake();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition(Vec3(5.0f, -0.3f, 5.0f), hit, 0.3f));
    EXPECT_NEAR(hit.position.y, -0.3f, 0.2f);
    // A reach of 2 m ends at -6, well short of the water, so only the seabed could answer here.
    EXPECT_FALSE(NavMesh::samplePosition(Vec3(5.0f, -8.0f, 5.0f), hit, 2.0f));
}

TEST_F(NavMeshSurfaceTest, TerrainFollowsThePhysicsSplitAndIsSolidBelow) {
    // One 20 m cell with its far corner raised by 10 m: which diagonal splits it decides the height.
    GameObject* t = GameObject::create("Terrain");
    t->transform().setPosition(Vec3(-10.0f, 0.0f, -10.0f));
    // With the split running through the raised corner, local (5, 5) would be 2.5 m high; with the
    // other split it is flat at 0. The expected height is taken from the collider itself, so the
    // mesh has to agree with physics.
    auto* field = t->addComponent<TerrainCollider>(2, 2, 20.0f, std::vector<float>{0.0f, 0.0f, 0.0f, 10.0f});
    // A slab buried under the ground, with more than an agent's height of room above it.
    box("Buried", Vec3(0.0f, -6.0f, 0.0f), Vec3(30.0f, 1.0f, 30.0f));
    bake([](NavMeshSurface& s) {
        s.settings.detailSampleDistance = 0.6f;
        s.settings.detailSampleMaxError = 0.05f;
    });
    for (const Vec2 local : {Vec2(5.0f, 5.0f), Vec2(15.0f, 15.0f), Vec2(16.0f, 10.0f), Vec2(8.0f, 3.0f)}) {
        SCOPED_TRACE("at local (" + std::to_string(local.x) + ", " + std::to_string(local.y) + ")");
        const float h = field->sampleHeight(local.x, local.y);
        NavMeshHit hit;
        // The terrain starts at -10 on X and Z, so local coordinates become world ones by
        // subtracting 10.
        ASSERT_TRUE(NavMesh::samplePosition(Vec3(local.x - 10.0f, h, local.y - 10.0f), hit, 1.0f));
        EXPECT_NEAR(hit.position.y, h, 0.35f);  // on a 35 degree slope
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::samplePosition(Vec3(0.0f, -5.5f, 0.0f), hit, 1.0f));
}

TEST_F(NavMeshSurfaceTest, OnlyStaticSolidCollidersOnTheChosenLayersCount) {
    ground(80.0f);
    // Platforms 4.5 m up: each either part of the mesh or not.
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;
        bool counts;
    };
    const Case cases[] = {
        {"a plain static box", [](GameObject&) {}, true},
        {"on a layer outside the mask", [](GameObject& o) { o.setLayer(5); }, false},
        {"a trigger", [](GameObject& o) { o.getComponent<Collider>()->setTrigger(true); }, false},
        {"with a kinematic body", [](GameObject& o) { o.addComponent<Rigidbody>()->setKinematic(true); },
         false},
        {"under a body on its parent",
         [](GameObject& o) {
             GameObject* parent = GameObject::create("Carrier");
             parent->addComponent<Rigidbody>()->setKinematic(true);
             // The platform has no body of its own, so only the one on its parent can rule it out.
             o.transform().setParent(&parent->transform(), true);
         },
         false},
        {"with its collider disabled", [](GameObject& o) { o.getComponent<Collider>()->setEnabled(false); },
         false},
        {"inactive", [](GameObject& o) { o.setActive(false); }, false},
    };
    std::vector<Vec3> tops;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Centres 10 m apart leave 4 m between the 6 m platforms, so no case can answer for its
        // neighbour. All seven fit on the ground, from x = -30 to 30.
        const Vec3 centre(-30.0f + 10.0f * float(i), 4.0f, 0.0f);
        cases[i].make(*box("Platform", centre, Vec3(6.0f, 1.0f, 6.0f)));
        tops.push_back(centre + Vec3(0.0f, 0.5f, 0.0f));
    }
    // Clears only bit 5, the layer given to the second case.
    bake([](NavMeshSurface& s) { s.layerMask = ~(1 << 5); });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(onMesh(tops[i]), cases[i].counts);
    }
}

TEST_F(NavMeshSurfaceTest, TriangleMeshesCountByTheirFacing) {
    // Two 10 m squares 3 m up: one wound counter-clockwise seen from above (facing up), one not.
    auto square = [](const Vec3& c, bool up) {
        GameObject* o = GameObject::create("Deck");
        o->transform().setPosition(c);
        std::vector<Vec3> v{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
        // For 0, 1, 2 the cross product of the edges from corner 0 points to +Y; swapping the last
        // two indices of each triangle turns it to -Y.
        std::vector<std::uint32_t> i =
            up ? std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2};
        o->addComponent<MeshCollider>(v, i);
    };
    square(Vec3(-10.0f, 3.0f, 0.0f), true);
    square(Vec3(10.0f, 3.0f, 0.0f), false);
    bake();
    EXPECT_TRUE(onMesh(Vec3(-10.0f, 3.0f, 0.0f)));
    EXPECT_FALSE(onMesh(Vec3(10.0f, 3.0f, 0.0f)));
}

TEST_F(NavMeshSurfaceTest, BoundsLimitTheBake) {
    ground(100.0f);
    bake([](NavMeshSurface& s) {
        s.boundsMin = Vec3(-20.0f, -5.0f, -20.0f);
        s.boundsMax = Vec3(20.0f, 5.0f, 20.0f);
    });
    EXPECT_TRUE(onMesh(Vec3(15.0f, 0.0f, 15.0f)));
    // There is ground here too, as it reaches 50 m out, so only the bounds can exclude the point.
    EXPECT_FALSE(onMesh(Vec3(30.0f, 0.0f, 15.0f)));
}

TEST_F(NavMeshSurfaceTest, TilesJoinAtTheirSeams) {
    // 100 m of floor in tiles of 32 voxels (9.6 m): traces and routes across all of them, two of
    // them exactly along a seam.
    ground(100.0f);
    // Seams are counted from the ground's low corner at -50, giving x = -21.2 and z = 17.2.
    // Changing the ground or tile size moves them.
    const float seamX = -50.0f + 9.6f * 3.0f, seamZ = -50.0f + 9.6f * 7.0f;
    bake([](NavMeshSurface& s) { s.settings.tileSize = 32; });
    // 100 m holds ten whole 9.6 m tiles each way and part of another, hence at least 100.
    EXPECT_GE(nav().tileCount(), 100);
    NavMeshHit hit;
    for (const auto& [from, to] : {std::pair{Vec3(-45.0f, 0.0f, -45.0f), Vec3(45.0f, 0.0f, 45.0f)},
                                   std::pair{Vec3(-45.0f, 0.0f, seamZ), Vec3(45.0f, 0.0f, seamZ)},
                                   std::pair{Vec3(seamX, 0.0f, -45.0f), Vec3(seamX, 0.0f, 45.0f)}}) {
        SCOPED_TRACE("from x " + std::to_string(from.x) + " z " + std::to_string(from.z));
        // False means that nothing stopped the trace before its end.
        EXPECT_FALSE(NavMesh::raycast(from, to, hit));
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::calculatePath(from, to, path));
        EXPECT_TRUE(path.complete);
        float length = 0.0f;
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            length += glm::length(path.corners[i] - path.corners[i - 1]);
        EXPECT_NEAR(length, glm::length(to - from), 0.05f * glm::length(to - from));
    }
    // Heights along a seam are the floor's.
    for (float z = -40.0f; z <= 40.0f; z += 3.3f) {
        // Starting half a metre up makes the query find the floor's height rather than return its
        // own.
        ASSERT_TRUE(NavMesh::samplePosition(Vec3(seamX, 0.5f, z), hit, 1.0f));
        EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    }
}

TEST_F(NavMeshSurfaceTest, DestroyingTheSurfaceDropsTheMesh) {
    ground(40.0f);
    NavMeshSurface* s = bake();
    ASSERT_TRUE(NavMesh::hasMesh());
    GameObject::destroy(&s->gameObject());
    // Destruction is given a frame to take effect; s must not be used after this.
    frames(1);
    EXPECT_FALSE(NavMesh::hasMesh());
    EXPECT_FALSE(onMesh(Vec3(0.0f), 1.0f));
}

TEST_F(NavMeshSurfaceTest, NothingWalkableMakesNoMesh) {
    bake();
    EXPECT_FALSE(NavMesh::hasMesh());
    // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("no mesh"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::engine::navtest
