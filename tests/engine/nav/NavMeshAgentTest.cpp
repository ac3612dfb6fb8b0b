#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <cmath>
#include <limits>

namespace kestrel::engine::navtest {
namespace {

class NavMeshAgentTest : public NavFixture {};

/// Mesh heights sit up to one voxel (0.1 m) above the surface they were baked from.
::testing::AssertionResult at(const Vec3& actual, const Vec3& expected) {
    if (math::horizontalDistance(actual, expected) < 0.05f && std::abs(actual.y - expected.y) < 0.15f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

TEST_F(NavMeshAgentTest, WalksALongWindingRouteAcrossManyTilesToTheEnd) {
    // A serpentine of four walls on 60 m of floor, in tiles of 8 voxels (2.4 m): the route is about
    // 200 m (195 m round the walls' ends at the least) and crosses several hundred polygons, more
    // than the crowd's corridor holds at once.
    ground(60.0f);
    for (int i = 0; i < 4; ++i) {
        const float x = -18.0f + 12.0f * float(i);
        const float z = i % 2 == 0 ? 4.0f : -4.0f;  // a gap at alternate ends
        box("Wall", Vec3(x, 2.0f, z), Vec3(1.0f, 4.0f, 52.0f));
    }
    bake([](NavMeshSurface& s) { s.settings.tileSize = 8; });
    NavMeshAgent* a = agent(Vec3(-27.0f, 0.0f, 0.0f));
    a->speed = 10.0f;
    a->acceleration = 30.0f;
    const Vec3 target(27.0f, 0.0f, 0.0f);
    ASSERT_TRUE(a->setDestination(target));
    EXPECT_TRUE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());
    frames(1);
    EXPECT_FALSE(a->pathPending());
    ASSERT_TRUE(a->hasPath());
    EXPECT_FALSE(a->isPathPartial());
    const float planned = a->remainingDistance();
    EXPECT_GT(planned, 190.0f);

    // It never cuts through a wall, and the distance left only shrinks (give or take the crowd's
    // own way round a wall's end, which may differ from the route's by a metre or two).
    float least = planned;
    bool arrivedInTime = false;
    for (int frame = 0; frame < 60 * 60 && !arrivedInTime; ++frame) {
        frames(1);
        const Vec3 p = a->transform().position();
        ASSERT_TRUE(onMesh(p, 0.2f)) << "frame " << frame;
        const float left = a->remainingDistance();
        EXPECT_LT(left, least + 3.0f) << "frame " << frame;
        least = std::min(least, left);
        arrivedInTime = arrived(*a);
    }
    ASSERT_TRUE(arrivedInTime);
    EXPECT_LT(math::horizontalDistance(a->transform().position(), target), 1.0f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->destination().x, target.x, 1e-3f);
}

TEST_F(NavMeshAgentTest, AHundredRequestsAtOnceArePlannedOverSeveralFrames) {
    ground(80.0f);
    bake();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        const Vec3 at(-30.0f + 3.0f * float(i % 10), 0.0f, -15.0f + 3.0f * float(i / 10));
        agents.push_back(agent(at));
    }
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->setDestination(a->transform().position() + Vec3(30.0f, 0.0f, 0.0f)));
    frames(1);
    int pending = 0;
    for (NavMeshAgent* a : agents) pending += a->pathPending() ? 1 : 0;
    EXPECT_EQ(pending, 100 - NavigationSystem::kPlansPerFrame);
    EXPECT_EQ(nav().crowdSize(), 100);
    EXPECT_TRUE(runUntilArrived(agents, 30.0f));
}

TEST_F(NavMeshAgentTest, LeavesTheCrowdWhenDisabledAndRejoinsWhereItIs) {
    ground(40.0f);
    bake();
    NavMeshAgent* a = agent(Vec3(-10.0f, 0.0f, 0.0f));
    frames(1);
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(nav().crowdSize(), 1);
    ASSERT_TRUE(a->setDestination(Vec3(10.0f, 0.0f, 0.0f)));
    frames(30);

    a->setEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(nav().crowdSize(), 0);
    a->transform().setPosition(Vec3(5.0f, 0.0f, 12.0f));
    frames(10);
    EXPECT_EQ(a->transform().position(), Vec3(5.0f, 0.0f, 12.0f));  // left alone meanwhile

    a->setEnabled(true);
    frames(1);
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(nav().crowdSize(), 1);
    EXPECT_TRUE(at(a->nextPosition(), Vec3(5.0f, 0.0f, 12.0f)));
    EXPECT_LT(glm::length(a->velocity()), 1e-4f);

    a->gameObject().setActive(false);
    EXPECT_EQ(nav().crowdSize(), 0);
    a->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(nav().crowdSize(), 1);
}

TEST_F(NavMeshAgentTest, AgentsJoinWhicheverComesFirst) {
    // Built in one go with the agent before the surface: it joins at the first update.
    engine().beginBuild();
    ground(40.0f);
    NavMeshAgent* a = agent(Vec3(3.0f, 0.2f, 3.0f));
    a->baseOffset = 0.9f;
    GameObject::create("Navigation")->addComponent<NavMeshSurface>();
    engine().endBuild();
    EXPECT_FALSE(a->isOnNavMesh());
    frames(1);
    EXPECT_TRUE(a->isOnNavMesh());
    // The transform rides base offset above the mesh.
    EXPECT_TRUE(at(a->transform().position(), Vec3(3.0f, 0.9f, 3.0f)));
    EXPECT_TRUE(at(a->nextPosition(), Vec3(3.0f, 0.9f, 3.0f)));
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshSaysSoOnceAndJoinsWhenBack) {
    ground(40.0f);
    bake();
    NavMeshAgent* a = agent(Vec3(0.0f, 20.0f, 0.0f), "Falling");
    frames(5);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->setDestination(Vec3(5.0f, 0.0f, 0.0f)));
    EXPECT_EQ(a->transform().position(), Vec3(0.0f, 20.0f, 0.0f));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Falling' is not on the navigation mesh"), std::string::npos);

    a->transform().setPosition(Vec3(0.0f, 1.0f, 0.0f));  // landed
    frames(1);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->setDestination(Vec3(5.0f, 0.0f, 0.0f)));
}

TEST_F(NavMeshAgentTest, StopKeepsTheRouteAndResumes) {
    ground(60.0f);
    bake();
    NavMeshAgent* a = agent(Vec3(-20.0f, 0.0f, 0.0f));
    ASSERT_TRUE(a->setDestination(Vec3(20.0f, 0.0f, 0.0f)));
    seconds(2.0f);
    ASSERT_GT(glm::length(a->velocity()), 3.0f);
    a->stop();
    EXPECT_TRUE(a->isStopped());
    seconds(1.5f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    const Vec3 stoppedAt = a->transform().position();
    seconds(1.0f);
    EXPECT_LT(glm::length(a->transform().position() - stoppedAt), 0.01f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 20.0f);

    a->setStopped(false);
    EXPECT_TRUE(runUntilArrived({a}, 20.0f));
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheWalkShort) {
    ground(60.0f);
    bake();
    NavMeshAgent* a = agent(Vec3(-20.0f, 0.0f, 0.0f));
    a->stoppingDistance = 4.0f;
    ASSERT_TRUE(a->setDestination(Vec3(10.0f, 0.0f, 0.0f)));
    seconds(15.0f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
    EXPECT_NEAR(a->remainingDistance(), 4.0f, 1.0f);
    EXPECT_LT(a->transform().position().x, 7.5f);
}

TEST_F(NavMeshAgentTest, WarpMovesOntoTheMeshAndDropsTheRoute) {
    ground(60.0f);
    bake();
    NavMeshAgent* a = agent(Vec3(-20.0f, 0.0f, 0.0f));
    ASSERT_TRUE(a->setDestination(Vec3(20.0f, 0.0f, 0.0f)));
    seconds(1.0f);
    ASSERT_TRUE(a->warp(Vec3(5.0f, 1.0f, 15.0f)));
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_TRUE(at(a->transform().position(), Vec3(5.0f, 0.0f, 15.0f)));
    seconds(1.0f);
    EXPECT_TRUE(at(a->transform().position(), Vec3(5.0f, 0.0f, 15.0f)));
    EXPECT_FALSE(a->warp(Vec3(5.0f, 30.0f, 15.0f)));  // nowhere near the mesh: nothing moves
    EXPECT_TRUE(at(a->transform().position(), Vec3(5.0f, 0.0f, 15.0f)));
}

TEST_F(NavMeshAgentTest, ResetPathAndUpdatePositionOff) {
    ground(60.0f);
    bake();
    NavMeshAgent* a = agent(Vec3(-20.0f, 0.0f, 0.0f));
    a->updatePosition = false;
    ASSERT_TRUE(a->setDestination(Vec3(20.0f, 0.0f, 0.0f)));
    seconds(2.0f);
    EXPECT_EQ(a->transform().position(), Vec3(-20.0f, 0.0f, 0.0f));  // the crowd moves, the object does not
    EXPECT_GT(a->nextPosition().x, -15.0f);
    a->resetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    seconds(1.5f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
}

TEST_F(NavMeshAgentTest, ArrivesAtDestinationsOnTheEdgeOfARollingSlope) {
    // Waves across the ground, 2.5 m high, 24 m long. The mesh ends half a metre in from the
    // field's +X edge in long straight polygon edges that cut across the waves, while the detail
    // surface, which agents walk on, follows them: a destination snapped onto that edge lies on
    // the surface, far above or below the polygon's own height there.
    constexpr int kPoints = 41;
    std::vector<float> heights(std::size_t(kPoints) * kPoints);
    auto wave = [](float z) { return 2.5f * std::sin(math::kDeg2Rad * 15.0f * z); };
    for (int r = 0; r < kPoints; ++r) {
        for (int c = 0; c < kPoints; ++c)
            heights[std::size_t(r) * kPoints + std::size_t(c)] = wave(float(r) - 20.0f);
    }
    GameObject* field = GameObject::create("Waves");
    field->transform().setPosition(Vec3(-20.0f, 0.0f, -20.0f));
    field->addComponent<TerrainCollider>(kPoints, kPoints, 1.0f, heights);
    bake([](NavMeshSurface& s) { s.settings.tileSize = 160; });  // one tile
    ASSERT_EQ(nav().tileCount(), 1);
    for (float z = -15.0f; z <= 15.0f; z += 1.5f) {
        SCOPED_TRACE("to the edge at z " + std::to_string(z));
        NavMeshAgent* a = agent(Vec3(12.0f, wave(z), z));
        ASSERT_TRUE(a->setDestination(Vec3(21.0f, wave(z), z)));  // off the mesh, snapped onto its edge
        EXPECT_TRUE(runUntilArrived({a}, 5.0f)) << a->remainingDistance() << " m left";
        EXPECT_LT(math::horizontalDistance(a->transform().position(), a->destination()), 1.0f);
        GameObject::destroy(&a->gameObject());
    }
}

TEST_F(NavMeshAgentTest, WalksAlongATileSeamFromRightOnIt) {
    // Small tiles give many seams. Each tile rounds its own vertices from its own origin, and a
    // point snapped onto a seam (an agent placed there, a destination) must still lie in a
    // polygon on one side of it or the other: walking along the seam from there must work.
    ground(40.0f);
    bake([](NavMeshSurface& s) { s.settings.tileSize = 8; });
    const float tile = 8.0f * NavMeshBuildSettings{}.cellSize;
    NavMeshAgent* a = agent(Vec3(0.0f));
    a->speed = 10.0f;
    a->acceleration = 100.0f;
    for (int k = 3; k <= 13; ++k) {
        const float seam = -20.0f + float(k) * tile;  // the ground's edge is the mesh's origin
        float x = seam;
        for (int ulp = 0; ulp < 3; ++ulp) x = std::nextafter(x, -100.0f);
        for (int step = 0; step < 7; ++step, x = std::nextafter(x, 100.0f)) {
            for (bool alongZ : {true, false}) {
                const Vec3 from = alongZ ? Vec3(x, 0.0f, -6.0f) : Vec3(-6.0f, 0.0f, x);
                const Vec3 to = alongZ ? Vec3(x, 0.0f, -3.0f) : Vec3(-3.0f, 0.0f, x);
                SCOPED_TRACE(::testing::Message() << "seam " << k << (alongZ ? " along z" : " along x")
                                                  << ", " << step - 3 << " float steps off it");
                ASSERT_TRUE(a->warp(from));
                ASSERT_TRUE(a->setDestination(to));
                EXPECT_TRUE(runUntilArrived({a}, 2.0f));
            }
        }
    }
}

// Agents sent to one point push each other apart there, so that not all of them can stand on
// it; each one still arrives, once the others keep it from getting closer, near the point.
TEST_F(NavMeshAgentTest, AgentsSentToOnePointAllArrive) {
    struct Case {
        const char* what;
        int walkers;      // sent from a ring 12 m out
        int standing;     // already there, arrived, before the walkers set off
        bool stopped;     // those standing are stopped agents rather than arrived ones
        bool besideWall;  // the point lies 0.8 m in front of a wall, as cover points do
    };
    const Case cases[] = {
        {"two from opposite sides", 2, 0, false, false},
        {"four round", 4, 0, false, false},
        {"eight round", 8, 0, false, false},
        {"five at a wall", 5, 0, false, true},
        {"one to where three stand", 1, 3, false, false},
        {"three to where one stopped agent stands", 3, 1, true, false},
        {"two to a wall where a stopped agent stands", 2, 1, true, true},
    };
    constexpr float kBound = 8.0f;  // s; the walk itself takes under 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ground(60.0f);
        if (c.besideWall) box("Wall", Vec3(0.0f, 1.0f, -1.3f), Vec3(6.0f, 2.0f, 1.0f));
        bake();
        const Vec3 point(0.0f, 0.0f, 0.0f);
        auto botAgent = [&](const Vec3& at) {
            NavMeshAgent* a = agent(at);
            a->speed = 5.0f;
            a->acceleration = 12.0f;
            a->radius = 0.45f;
            a->height = 1.8f;
            return a;
        };
        std::vector<NavMeshAgent*> standing;
        for (int i = 0; i < c.standing; ++i) {
            NavMeshAgent* a = botAgent(point + Vec3(0.3f * float(i), 0.0f, 0.2f * float(i)));
            ASSERT_TRUE(a->setDestination(point));
            standing.push_back(a);
        }
        runUntilArrived(standing, 3.0f);
        for (NavMeshAgent* a : standing) a->setStopped(c.stopped);
        std::vector<NavMeshAgent*> walkers;
        for (int i = 0; i < c.walkers; ++i) {
            // Round the front half of the ring when a wall stands behind the point.
            const float span = c.besideWall ? 180.0f : 360.0f;
            const float a = math::kDeg2Rad *
                            (span * (float(i) + 0.5f) / float(c.walkers) + (c.besideWall ? 0.0f : 10.0f));
            walkers.push_back(botAgent(point + Vec3(12.0f * std::cos(a), 0.0f, 12.0f * std::sin(a))));
            ASSERT_TRUE(walkers.back()->setDestination(point));
        }
        std::vector<bool> done(walkers.size(), false);
        for (int frame = 0; frame < int(kBound * 60.0f); ++frame) {
            frames(1);
            for (std::size_t i = 0; i < walkers.size(); ++i) done[i] = done[i] || arrived(*walkers[i]);
        }
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            EXPECT_TRUE(done[i]) << "walker " << i << " at "
                                 << math::horizontalDistance(walkers[i]->transform().position(), point)
                                 << " m, " << walkers[i]->remainingDistance() << " m left";
        }
    }
}

TEST_F(NavMeshAgentTest, TimeScaleZeroHoldsTheCrowd) {
    ground(60.0f);
    bake();
    NavMeshAgent* a = agent(Vec3(-20.0f, 0.0f, 0.0f));
    ASSERT_TRUE(a->setDestination(Vec3(20.0f, 0.0f, 0.0f)));
    seconds(1.0f);
    Time::setTimeScale(0.0f);
    const Vec3 at = a->transform().position();
    seconds(1.0f);
    EXPECT_EQ(a->transform().position(), at);
    Time::setTimeScale(1.0f);
    seconds(0.5f);
    EXPECT_GT(a->transform().position().x, at.x + 0.5f);
}

/// Ground, and a roof 3 m up that only a link reaches.
class NavLinkTest : public NavFixture {
  protected:
    void SetUp() override {
        NavFixture::SetUp();
        ground(60.0f);
        box("House", Vec3(10.0f, 1.25f, 0.0f), Vec3(10.0f, 3.5f, 10.0f));  // roof at 3
        roofEnd = Vec3(14.0f, 3.0f, 0.0f);
        groundEnd = Vec3(17.5f, 0.0f, 0.0f);
    }
    OffMeshLink* link(bool biDirectional, bool upwards) {
        GameObject* o = GameObject::create("Link");
        auto* l = o->addComponent<OffMeshLink>();
        l->startPoint = &GameObject::create("Start", &o->transform())->transform();
        l->endPoint = &GameObject::create("End", &o->transform())->transform();
        l->startPoint->setPosition(upwards ? groundEnd : roofEnd);
        l->endPoint->setPosition(upwards ? roofEnd : groundEnd);
        l->biDirectional = biDirectional;
        return l;
    }
    Vec3 roofEnd, groundEnd;
};

TEST_F(NavLinkTest, ARouteUpWaitsOnTheLinkUntilGameCodeCarriesItAcross) {
    link(true, false);  // placed from the roof down; agents use it both ways
    bake();
    NavMeshAgent* a = agent(Vec3(-20.0f, 0.0f, 0.0f));
    a->speed = 6.0f;
    const Vec3 target(8.0f, 3.0f, 0.0f);
    ASSERT_TRUE(a->setDestination(target));
    int frame = 0;
    while (!a->isOnOffMeshLink() && frame++ < 60 * 20) frames(1);
    ASSERT_TRUE(a->isOnOffMeshLink());
    const OffMeshLinkData data = a->currentOffMeshLinkData();
    ASSERT_TRUE(data.valid);
    EXPECT_LT(math::horizontalDistance(data.startPos, groundEnd), 1.2f);  // in its direction of travel
    EXPECT_LT(math::horizontalDistance(data.endPos, roofEnd), 1.2f);
    EXPECT_NEAR(data.endPos.y, 3.0f, 0.2f);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(math::horizontalDistance(a->transform().position(), data.startPos), 1.0f);

    // Nothing moves it while it waits.
    const Vec3 waiting = a->transform().position();
    seconds(1.0f);
    EXPECT_EQ(a->transform().position(), waiting);
    EXPECT_TRUE(a->isOnOffMeshLink());
    EXPECT_EQ(glm::length(a->velocity()), 0.0f);

    // Game code jumps it over, then hands it back.
    a->transform().setPosition(data.endPos);
    frames(1);
    a->completeOffMeshLink();
    EXPECT_FALSE(a->isOnOffMeshLink());
    EXPECT_FALSE(a->currentOffMeshLinkData().valid);
    EXPECT_LT(glm::length(a->transform().position() - data.endPos), 0.3f);
    EXPECT_TRUE(runUntilArrived({a}, 10.0f));
    EXPECT_NEAR(a->transform().position().y, 3.0f, 0.2f);
}

TEST_F(NavLinkTest, AutoTraverseCrossesWithoutHelp) {
    link(true, true);
    bake();
    NavMeshAgent* a = agent(Vec3(-20.0f, 0.0f, 0.0f));
    a->autoTraverseOffMeshLink = true;
    ASSERT_TRUE(a->setDestination(Vec3(8.0f, 3.0f, 0.0f)));
    bool sawLink = false;
    bool arrivedInTime = false;
    for (int i = 0; i < 60 * 20 && !arrivedInTime; ++i) {
        frames(1);
        sawLink = sawLink || a->isOnOffMeshLink();
        arrivedInTime = arrived(*a);
    }
    EXPECT_TRUE(sawLink);
    ASSERT_TRUE(arrivedInTime);
    EXPECT_NEAR(a->transform().position().y, 3.0f, 0.2f);
}

// A route that starts right on a link's end still leads across it: the link is its first corner.
TEST_F(NavLinkTest, ARouteFromRightOnALinksEndTakesTheLink) {
    struct Case {
        const char* what;
        bool cameUp;     // carried up the link first; otherwise placed on its roof end
        int walkFrames;  // frames walked on the roof before turning back
    };
    const Case cases[] = {
        {"turns back where the link left it", true, 0},
        {"turns back a frame later", true, 1},
        {"placed on the link's end", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        link(true, false);
        bake();
        NavMeshAgent* a = agent(Vec3(-20.0f, 0.0f, 0.0f));
        a->speed = 6.0f;
        if (c.cameUp) {
            ASSERT_TRUE(a->setDestination(Vec3(8.0f, 3.0f, 0.0f)));
            for (int frame = 0; !a->isOnOffMeshLink() && frame < 60 * 20; ++frame) frames(1);
            ASSERT_TRUE(a->isOnOffMeshLink());
            a->transform().setPosition(a->currentOffMeshLinkData().endPos);
            a->completeOffMeshLink();
            frames(c.walkFrames);
        } else {
            NavMeshHit onRoof;
            ASSERT_TRUE(NavMesh::samplePosition(roofEnd, onRoof, 1.0f));
            ASSERT_TRUE(a->warp(onRoof.position));
        }
        ASSERT_GT(a->transform().position().y, 2.5f);
        ASSERT_TRUE(a->setDestination(Vec3(-20.0f, 0.0f, 0.0f)));
        bool down = false;
        for (int frame = 0; frame < 60 * 10 && !down; ++frame) {
            frames(1);
            if (a->isOnOffMeshLink()) {
                a->transform().setPosition(a->currentOffMeshLinkData().endPos);
                a->completeOffMeshLink();
                down = true;
            }
        }
        EXPECT_TRUE(down) << "still on the roof at x " << a->transform().position().x;
        EXPECT_TRUE(down && runUntilArrived({a}, 10.0f));
        EXPECT_NEAR(a->transform().position().y, 0.0f, 0.2f);
    }
}

TEST_F(NavLinkTest, OneWayLinksOnlyLeadOneWay) {
    struct Case {
        const char* what;
        bool upwards;
        Vec3 from, to;
        bool complete;
    };
    const Case cases[] = {
        {"down a downward link", false, Vec3(8.0f, 3.0f, 0.0f), Vec3(-20.0f, 0.0f, 0.0f), true},
        {"up a downward link", false, Vec3(-20.0f, 0.0f, 0.0f), Vec3(8.0f, 3.0f, 0.0f), false},
        {"up an upward link", true, Vec3(-20.0f, 0.0f, 0.0f), Vec3(8.0f, 3.0f, 0.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        link(false, c.upwards);
        bake();
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::calculatePath(c.from, c.to, path));
        EXPECT_EQ(path.complete, c.complete);
        // Without the jump area a route never takes a link.
        ASSERT_TRUE(NavMesh::calculatePath(c.from, c.to, path, 1 << kNavWalkableArea));
        EXPECT_FALSE(path.complete);
    }
}

/// Ten agents wandering to random points for ten seconds: every position, every frame.
std::vector<Vec3> wander(std::uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    engine.beginBuild();
    GameObject* g = GameObject::create("Ground");
    g->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    g->addComponent<BoxCollider>(Vec3(50.0f, 1.0f, 50.0f));
    GameObject* w = GameObject::create("Wall");
    w->transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
    w->addComponent<BoxCollider>(Vec3(1.0f, 4.0f, 20.0f));
    GameObject::create("Navigation")->addComponent<NavMeshSurface>();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        GameObject* o = GameObject::create("Agent");
        o->transform().setPosition(Vec3(-15.0f + 3.0f * float(i), 0.0f, -15.0f));
        agents.push_back(o->addComponent<NavMeshAgent>());
    }
    engine.endBuild();
    std::vector<Vec3> trace;
    for (int frame = 0; frame < 600; ++frame) {
        for (NavMeshAgent* a : agents) {
            Vec3 to;
            if ((!a->hasPath() || (!a->pathPending() && a->remainingDistance() < 1.0f)) &&
                NavMesh::randomPointInRadius(a->transform().position(), 20.0f, to)) {
                a->setDestination(to);
            }
        }
        engine.frame();
        for (NavMeshAgent* a : agents) trace.push_back(a->transform().position());
    }
    return trace;
}

TEST(NavDeterminismTest, SameSeedSameWalkFrameByFrame) {
    const std::vector<Vec3> first = wander(42);
    EXPECT_EQ(wander(42), first);
    EXPECT_NE(wander(43), first);
}

}  // namespace
}  // namespace kestrel::engine::navtest
