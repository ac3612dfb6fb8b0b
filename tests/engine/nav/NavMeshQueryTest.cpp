/*
 * Checks the static NavMesh queries against a known scene: nearest point, ray, path, random point
 * and area mask. The main fixture builds the scene and bakes it before a test body runs, so
 * expected values follow from the box sizes and the 0.6 m margin kept from walls and edges. A
 * second fixture bakes nothing and shows what the queries and an agent answer then. Results come
 * back both as a return value and in an out parameter, and the tests hold the two together.
 */
#include "engine/core/Random.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <cmath>

namespace kestrel::engine::navtest {
namespace {

/// 40 m of floor with a wall across its middle (x = 0, z from -10 to 10) and, apart from it, a
/// platform 10 m up that nothing connects to.
class NavMeshQueryTest : public NavFixture {
  protected:
    void SetUp() override {
        NavFixture::SetUp();
        ground(40.0f);
        box("Wall", Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f, 5.0f, 20.0f));
        // Spans x from 26 to 34, while the floor ends at 20, so there is a gap as well as a height
        // between them. Its top is at 10.5.
        box("Platform", Vec3(30.0f, 10.0f, 0.0f), Vec3(8.0f, 1.0f, 8.0f));
        bake();
        // A fatal failure in SetUp() keeps the test body from running on a missing mesh.
        ASSERT_TRUE(NavMesh::hasMesh());
    }
};

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointWithinTheDistance) {
    struct Case {
        const char* what;
        Vec3 from;
        float maxDistance;
        bool found;
        Vec3 expected;
    };
    // The distances decide the outcome: a point 1.5 m up is found within 2 m but not within 1 m.
    // The floor ends at x = 20, less 0.6 gives 19.4, and that is 2.6 m from 22, inside the 3 m
    // allowed.
    const Case cases[] = {
        {"on the floor", Vec3(-5.0f, 0.0f, 3.0f), 0.5f, true, Vec3(-5.0f, 0.0f, 3.0f)},
        {"above the floor", Vec3(-5.0f, 1.5f, 3.0f), 2.0f, true, Vec3(-5.0f, 0.0f, 3.0f)},
        {"too far above it", Vec3(-5.0f, 1.5f, 3.0f), 1.0f, false, {}},
        // Within 0.6 m of the wall is eroded away: the nearest point is 0.5 + 0.6 from its middle.
        {"inside the wall", Vec3(0.2f, 0.0f, 0.0f), 2.0f, true, Vec3(1.1f, 0.0f, 0.0f)},
        {"off the floor's edge", Vec3(22.0f, 0.0f, -15.0f), 3.0f, true, Vec3(19.4f, 0.0f, -15.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::samplePosition(c.from, hit, c.maxDistance), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        // The sideways tolerance is the wider one because the mesh edge follows the cells of the
        // bake, not the exact wall.
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.35f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.35f);
        EXPECT_NEAR(hit.distance, glm::length(hit.position - c.from), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
    }
}

TEST_F(NavMeshQueryTest, RaycastStopsAtTheWallAndPassesBesideIt) {
    NavMeshHit hit;
    // True means blocked here, the opposite sense to samplePosition(), where true is success.
    EXPECT_TRUE(NavMesh::raycast(Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f), hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -1.1f, 0.35f);
    EXPECT_NEAR(hit.position.z, 0.0f, 1e-3f);
    // The normal points back at the side the ray came from.
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);
    EXPECT_NEAR(hit.distance, glm::length(hit.position - Vec3(-5.0f, 0.0f, 0.0f)), 0.05f);

    EXPECT_FALSE(NavMesh::raycast(Vec3(-5.0f, 0.0f, -15.0f), Vec3(5.0f, 0.0f, -15.0f), hit));
    EXPECT_FALSE(hit.hit);
    // With nothing in the way the hit position is the end of the ray.
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
}

TEST_F(NavMeshQueryTest, RaycastEdgeCases) {
    struct Case {
        const char* what;
        Vec3 from, to;
        bool blocked;
    };
    // A ray of no length is not blocked, even right at the mesh edge. A start with no mesh near it
    // counts as blocked, and so does a ray that runs off the floor, although no wall stands there.
    const Case cases[] = {
        {"zero length on the mesh", Vec3(-5.0f, 0.0f, 3.0f), Vec3(-5.0f, 0.0f, 3.0f), false},
        {"zero length at the eroded edge", Vec3(-1.1f, 0.0f, 3.0f), Vec3(-1.1f, 0.0f, 3.0f), false},
        {"from off the mesh", Vec3(-5.0f, 30.0f, 3.0f), Vec3(-6.0f, 30.0f, 3.0f), true},
        {"to off the floor", Vec3(10.0f, 0.0f, -15.0f), Vec3(30.0f, 0.0f, -15.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::raycast(c.from, c.to, hit), c.blocked);
        EXPECT_EQ(hit.hit, c.blocked);
    }
}

TEST_F(NavMeshQueryTest, PathsGoAroundTheWallAndEndPartWayWhenCutOff) {
    NavMeshPath path;
    const Vec3 from(-5.0f, 0.0f, 0.0f), to(5.0f, 0.0f, 0.0f);
    ASSERT_TRUE(NavMesh::calculatePath(from, to, path));
    EXPECT_TRUE(path.complete);
    // Start, end and at least one turn; two corners would be a line through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, from.x, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, to.x, 1e-3f);
    float length = 0.0f;
    bool roundTheEnd = false;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        length += glm::length(path.corners[i] - path.corners[i - 1]);
        // Either end of the wall will do, as the route is the same length both ways.
        roundTheEnd = roundTheEnd || std::abs(path.corners[i].z) > 10.0f;
    }
    EXPECT_TRUE(roundTheEnd);
    // The shortest way round touches the wall's end, 10 m to the side: twice the square root of
    // 125, about 22.4 m, against 10 m straight through. The 0.5 m is slack.
    EXPECT_GT(length, 2.0f * std::sqrt(5.0f * 5.0f + 10.0f * 10.0f) - 0.5f);

    // The platform cannot be reached: the path ends on the floor, as near it as the floor goes.
    ASSERT_TRUE(NavMesh::calculatePath(from, Vec3(30.0f, 10.5f, 0.0f), path));
    // A partial path still returns true, so a caller has to look at complete to know whether the
    // target is reached.
    EXPECT_FALSE(path.complete);
    EXPECT_NEAR(path.corners.back().y, 0.0f, 0.15f);
    // The mesh ends near 19.4, so 18 leaves slack and still rules out a path that stops early.
    EXPECT_GT(path.corners.back().x, 18.0f);

    EXPECT_FALSE(NavMesh::calculatePath(Vec3(-5.0f, 30.0f, 0.0f), to, path));
    // The path still held corners from the query before; a failed query must empty it.
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueryTest, RandomPointsStayInTheCircleAndFollowTheSeed) {
    // Seeding at the start makes each call replay its sequence from the beginning. EXPECT is used
    // because the fatal ASSERT macros cannot appear in a function that returns a value.
    auto draw = [&](std::uint64_t seed, const Vec3& centre, float radius) {
        Random::seed(seed);
        std::vector<Vec3> points;
        for (int i = 0; i < 40; ++i) {
            Vec3 p;
            EXPECT_TRUE(NavMesh::randomPointInRadius(centre, radius, p));
            points.push_back(p);
        }
        return points;
    };
    for (float radius : {0.5f, 3.0f, 12.0f}) {
        SCOPED_TRACE("radius " + std::to_string(radius));
        // The floor's edge is 6 m away at z = -20, so the 12 m circle reaches past it and near the
        // wall, while the two smaller ones lie fully on the floor.
        const Vec3 centre(-8.0f, 0.0f, -14.0f);
        const std::vector<Vec3> points = draw(7, centre, radius);
        float spread = 0.0f;
        for (const Vec3& p : points) {
            EXPECT_LE(math::horizontalDistance(p, centre), radius + 1e-3f);
            EXPECT_TRUE(onMesh(p, 0.05f));
            spread = std::max(spread, math::horizontalDistance(p, points.front()));
        }
        // For a radius of 12 some point has to lie more than 3.6 m from the first.
        EXPECT_GT(spread, radius * 0.3f);  // not one point over and over
        EXPECT_EQ(draw(7, centre, radius), points);
        EXPECT_NE(draw(8, centre, radius), points);
    }
    Vec3 p;
    EXPECT_FALSE(NavMesh::randomPointInRadius(Vec3(0.0f, 40.0f, 0.0f), 5.0f, p));
}

TEST_F(NavMeshQueryTest, AreaMasksWithoutTheGroundFindNothing) {
    NavMeshHit hit;
    // A mask has one bit per area. The next line asks the same with the walkable bit, so the mask
    // alone explains the failure.
    EXPECT_FALSE(NavMesh::samplePosition(Vec3(-5.0f, 0.0f, 3.0f), hit, 1.0f, 1 << kNavJumpArea));
    EXPECT_TRUE(NavMesh::samplePosition(Vec3(-5.0f, 0.0f, 3.0f), hit, 1.0f, 1 << kNavWalkableArea));
    NavMeshPath path;
    EXPECT_FALSE(
        NavMesh::calculatePath(Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f), path, 1 << kNavJumpArea));
}

// Separate from NavMeshQueryTest because that fixture's SetUp() would bake a mesh.
class NavWithoutMeshTest : public NavFixture {};

TEST_F(NavWithoutMeshTest, QueriesAnswerFalseAndAgentsStayOff) {
    ground(20.0f);  // geometry, but no surface bakes it
    NavMeshAgent* a = agent(Vec3(0.0f));
    frames(3);
    EXPECT_FALSE(NavMesh::hasMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::samplePosition(Vec3(0.0f), hit, 10.0f));
    // With no mesh the ray counts as blocked, as it does from a start off the mesh, so a caller
    // does not take the way for clear.
    EXPECT_TRUE(NavMesh::raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), hit));
    Vec3 p;
    EXPECT_FALSE(NavMesh::randomPointInRadius(Vec3(0.0f), 5.0f, p));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::calculatePath(Vec3(0.0f), Vec3(5.0f, 0.0f, 0.0f), path));

    EXPECT_FALSE(a->setDestination(Vec3(5.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(a->warp(Vec3(5.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_EQ(a->velocity(), Vec3(0.0f));
    EXPECT_EQ(a->nextPosition(), Vec3(0.0f));
    // These two calls have nothing to finish or clear here, and the frames after them must leave
    // the agent where it was placed.
    a->completeOffMeshLink();
    a->resetPath();
    frames(3);
    EXPECT_EQ(a->transform().position(), Vec3(0.0f));
}

}  // namespace
}  // namespace kestrel::engine::navtest
