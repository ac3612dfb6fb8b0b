/*
 * Checks the parts of a squad agent: damage through hit boxes, the registry of trackers by team,
 * sight, and the choice of where to go. The health and tracker tests mostly call the components
 * directly and see the result at once. The behaviour tests step frames, because the controller
 * updates its destination as frames run. The last test adds a navigation mesh and lets an agent
 * walk to the destination that the controller chose.
 */
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "sdk/squad/Squad.h"
#include "tests/support/EngineFixture.h"

#include <vector>

namespace kestrel::sdk::squad {
namespace {

using namespace engine;

using SquadTest = testing::EngineTest;

TEST_F(SquadTest, HitBoxLowersHealthByDamageTimesMultiplier) {
    struct Row {
        float damage, multiplier, health;
    };
    // Health starts at 100 and is not held at zero: 15 x 10 = 150 leaves -50. A new agent per row
    // keeps the damage from adding up.
    const Row rows[] = {{15.0f, 1.0f, 85.0f}, {15.0f, 10.0f, -50.0f}, {0.0f, 10.0f, 100.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.multiplier);
        auto* health = GameObject::create("Agent")->addComponent<AgentHealth>();
        auto* box = GameObject::create("Bone")->addComponent<HitBox>();
        box->healthComponent = health;
        box->damageMultiplier = row.multiplier;
        box->ApplyDamage(row.damage, 5.0f, math::kForward, true);
        EXPECT_FLOAT_EQ(health->health, row.health);
    }
}

TEST_F(SquadTest, TrackersRegisterUnderTheirTeamWhileActiveAndEnabled) {
    auto* a = GameObject::create("A")->addComponent<TargetTracker>();
    auto* b = GameObject::create("B")->addComponent<TargetTracker>();
    // Both trackers joined team 0 when they were added, without a call to registerTeam, and the
    // list keeps the order in which they joined.
    EXPECT_EQ(TargetTracker::registeredIn(0), (std::vector<TargetTracker*>{a, b}));

    // A team change counts only once the tracker registers again.
    a->teamNumber = 2;
    // registeredTeam tells where the tracker is listed, which may differ from teamNumber until
    // registerTeam moves it. The move must also take it off the old list, as the check of team 0
    // below shows.
    EXPECT_EQ(a->registeredTeam(), 0);
    a->registerTeam();
    EXPECT_EQ(TargetTracker::registeredIn(2), std::vector<TargetTracker*>{a});
    EXPECT_EQ(TargetTracker::registeredIn(0), std::vector<TargetTracker*>{b});

    // Disabling takes the tracker off its list at once, with no frame in between, and enabling
    // puts it back under its teamNumber.
    b->setEnabled(false);
    EXPECT_EQ(b->registeredTeam(), TargetTracker::kUnregistered);
    EXPECT_TRUE(TargetTracker::registeredIn(0).empty());
    b->registerTeam();  // not enabled: waits for its next enable
    EXPECT_TRUE(TargetTracker::registeredIn(0).empty());
    b->setEnabled(true);
    EXPECT_EQ(TargetTracker::registeredIn(0), std::vector<TargetTracker*>{b});

    // Switching off the whole object has to unlist the tracker just as disabling the component
    // does.
    a->gameObject().setActive(false);
    EXPECT_TRUE(TargetTracker::registeredIn(2).empty());
    GameObject::destroy(&b->gameObject());
    // The frame lets the destruction finish. The lists hold plain pointers, so an entry left
    // behind would point to a tracker that is gone.
    frames(1);
    EXPECT_TRUE(TargetTracker::registeredIn(0).empty());
}

TEST_F(SquadTest, EnemiesFollowTheOrderOfEnemyTeams) {
    auto tracker = [](int team) {
        auto* t = GameObject::create("T")->addComponent<TargetTracker>();
        t->teamNumber = team;
        // Adding the component has already listed the tracker under team 0, so without this call
        // all four would stay there whatever their teamNumber says.
        t->registerTeam();
        return t;
    };
    TargetTracker* zero = tracker(0);
    TargetTracker* one = tracker(1);
    TargetTracker* two = tracker(2);
    TargetTracker* three = tracker(3);
    // The order 1, 0, 3 is neither numeric nor that of creation, so the result can match only if
    // enemies() follows this list.
    two->enemyTeams = {1, 0, 3};
    EXPECT_EQ(two->enemies(), (std::vector<TargetTracker*>{one, zero, three}));
    EXPECT_TRUE(two->isEnemyTeam(3));
    EXPECT_FALSE(two->isEnemyTeam(2));
    // Its own team among the enemies does not make it its own enemy.
    zero->enemyTeams = {0, 2};
    EXPECT_EQ(zero->enemies(), std::vector<TargetTracker*>{two});
}

// Half of the angle lies on each side of the view direction. A point 45 degrees off is seen with
// 120 (60 a side) but not with 60 (30 a side), and 360 (180 a side) takes in even a point straight
// behind.
TEST_F(SquadTest, FieldOfViewIsTheFullOpeningAngleFromTheEye) {
    struct Row {
        float fieldOfView;
        Vec3 point;
        bool seen;
    };
    // The eye looks along +Z from (0, 1, 0); the object itself faces -Z.
    const Row rows[] = {
        {120.0f, Vec3(0.0f, 1.0f, 10.0f), true},  {120.0f, Vec3(10.0f, 1.0f, 10.0f), true},  // 45 degrees
        {60.0f, Vec3(10.0f, 1.0f, 10.0f), false}, {120.0f, Vec3(0.0f, 1.0f, -10.0f), false},
        {360.0f, Vec3(0.0f, 1.0f, -10.0f), true},
    };
    GameObject* agent = GameObject::create("Agent");
    // The agent faces away from where its eye looks, so a check that used the agent's own
    // direction would get the rows wrong.
    agent->transform().setForward(-math::kForward);
    GameObject* eye = GameObject::create("Eye");
    eye->transform().setPosition(Vec3(0.0f, 1.0f, 0.0f));
    auto* tracker = agent->addComponent<TargetTracker>();
    tracker->eye = &eye->transform();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fieldOfView);
        tracker->fieldOfView = row.fieldOfView;
        EXPECT_EQ(tracker->inFieldOfView(row.point), row.seen);
    }
}

class SquadBehaviourTest : public testing::EngineTest {
  protected:
    BehaviourController& agent(IdleBehaviour kind) {
        // Built in one go, so that Awake sees the kind as a scene value.
        GameObject* object = GameObject::create("Agent");
        // On an active object Awake would run inside addComponent, before the kind could be set,
        // and the controller would start with its default behaviour.
        object->setActive(false);
        auto* c = object->addComponent<BehaviourController>();
        c->setIdleBehaviour(kind);
        object->setActive(true);
        return *c;
    }
};

TEST_F(SquadBehaviourTest, StoredKindRunsOnlyAfterARebuild) {
    BehaviourController& c = agent(IdleBehaviour::Patrol);
    // No frame has run yet: the behaviour is already built when the object becomes active.
    EXPECT_EQ(c.runningIdleBehaviour(), IdleBehaviour::Patrol);
    c.setIdleBehaviour(IdleBehaviour::Search);
    EXPECT_EQ(c.idleBehaviour(), IdleBehaviour::Search);
    EXPECT_EQ(c.runningIdleBehaviour(), IdleBehaviour::Patrol);
    c.rebuildDefaultBehaviours();
    EXPECT_EQ(c.runningIdleBehaviour(), IdleBehaviour::Search);
    // Pins the number behind this name, so that inserting or reordering kinds ahead of it fails
    // here.
    EXPECT_EQ(int(IdleBehaviour::MoveToTarget), 4);
}

TEST_F(SquadBehaviourTest, MoveToTargetFollowsTheTargetUnlessEngaged) {
    BehaviourController& c = agent(IdleBehaviour::MoveToTarget);
    frames(1);
    EXPECT_FALSE(c.destination());  // no target yet

    GameObject* target = GameObject::create("Target");
    target->transform().setPosition(Vec3(5.0f, 0.0f, 3.0f));
    c.setTarget(target);
    frames(1);
    EXPECT_EQ(c.destination(), Vec3(5.0f, 0.0f, 3.0f));
    // The target moves without a new setTarget call, so the controller has to read its position
    // again and not keep the first one.
    target->transform().setPosition(Vec3(-2.0f, 0.0f, 8.0f));
    frames(1);
    EXPECT_EQ(c.destination(), Vec3(-2.0f, 0.0f, 8.0f));

    // Engaging suspends the idle behaviour and clears the destination from the next frame on. The
    // target is kept, so once the override ends the agent heads for it again.
    c.requestEngage();
    frames(1);
    EXPECT_TRUE(c.engaging());
    EXPECT_FALSE(c.destination());
    c.endOverridingBehaviour();
    frames(1);
    EXPECT_FALSE(c.engaging());
    EXPECT_EQ(c.destination(), Vec3(-2.0f, 0.0f, 8.0f));
}

TEST_F(SquadBehaviourTest, PatrolWalksItsPointsInTurn) {
    BehaviourController& c = agent(IdleBehaviour::Patrol);
    std::vector<GameObject*> points;
    for (float x : {4.0f, 8.0f}) {
        points.push_back(GameObject::create("Point"));
        points.back()->transform().setPosition(Vec3(x, 0.0f, 0.0f));
        c.patrolPoints.push_back(&points.back()->transform());
    }
    // The rows build on each other. From 0 the agent heads for 4; at 3.5 it is 0.5 short, which
    // counts as arrived, so it turns to 8; at 7.5 it has reached the last point and starts again
    // at 4.
    const std::pair<float, float> rows[] = {{0.0f, 4.0f}, {3.5f, 8.0f}, {7.5f, 4.0f}};  // at x, heading for x
    for (auto [at, heading] : rows) {
        SCOPED_TRACE(at);
        c.transform().setPosition(Vec3(at, 0.0f, 0.0f));
        frames(1);
        EXPECT_EQ(c.destination(), Vec3(heading, 0.0f, 0.0f));
    }
    // The agent was heading for this very point, so it has to drop its current goal as well as
    // leave the point out of later rounds.
    GameObject::destroy(points[0]);
    frames(1);
    c.transform().setPosition(Vec3(0.0f));
    frames(1);
    EXPECT_EQ(c.destination(), Vec3(8.0f, 0.0f, 0.0f));  // a point that is gone is skipped
}

TEST_F(SquadBehaviourTest, WanderRoamsAroundHomeAndSearchAroundWhereItIs) {
    for (IdleBehaviour kind : {IdleBehaviour::Wander, IdleBehaviour::Search}) {
        SCOPED_TRACE(int(kind));
        BehaviourController& c = agent(kind);
        const Vec3 home = c.transform().position();
        const Vec3 away(100.0f, 0.0f, 0.0f);
        // The agent is moved before its first frame, which sets its home and its present place 100
        // apart, so that points drawn around the wrong one fail the distance check.
        c.transform().setPosition(away);
        const Vec3 centre = kind == IdleBehaviour::Wander ? home : away;
        for (int i = 0; i < 20; ++i) {
            frames(1);
            ASSERT_TRUE(c.destination());
            EXPECT_LE(math::horizontalDistance(*c.destination(), centre), c.roamRadius + 1e-3f);
            c.transform().setPosition(*c.destination());  // arrived: the next frame draws a new point
            // Search centres on where the agent stands. Left at its last destination, it could
            // drift further from `away` with each point and break the check without being wrong.
            if (kind == IdleBehaviour::Search) c.transform().setPosition(away);
        }
    }
}

TEST_F(SquadBehaviourTest, TheNavigationAgentWalksToTheChosenDestination) {
    GameObject* floor = GameObject::create("Floor");
    // The box is 1 high, so a centre at -0.5 puts its top at y = 0, level with the agent and the
    // target.
    floor->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor->addComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    GameObject::create("Navigation")->addComponent<NavMeshSurface>();
    GameObject* target = GameObject::create("Target");
    target->transform().setPosition(Vec3(6.0f, 0.0f, 6.0f));

    GameObject* object = GameObject::create("Agent");
    object->setActive(false);
    auto* navigation = object->addComponent<NavMeshAgent>();
    auto* c = object->addComponent<BehaviourController>();
    c->setIdleBehaviour(IdleBehaviour::MoveToTarget);
    c->setTarget(target);
    object->setActive(true);

    // The target is about 8.5 away (6 along both axes), so coming within 1 of it in 5 seconds
    // takes an average speed of about 1.5.
    seconds(5.0f);
    EXPECT_LT(math::horizontalDistance(object->transform().position(), target->transform().position()), 1.0f);

    c->requestEngage();  // engaged agents hold their ground
    frames(1);
    EXPECT_FALSE(navigation->hasPath());
}

}  // namespace
}  // namespace kestrel::sdk::squad
