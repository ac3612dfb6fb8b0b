/*
 * Checks which pairs of colliders report to which objects, and when: trigger enters, stays and
 * exits, collision enters, and what the queries see of triggers. ContactLog components write down
 * each event with the name of the other side. The tests place or move objects, run two or three
 * frames so that a physics step sees the new poses, and then compare the logs, often as whole
 * lists so that an extra event fails as well as a missing one. The last test goes further and
 * compares two complete runs frame by frame.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <cstdio>

namespace kestrel::engine::physicstest {
namespace {

using TriggerTest = PhysicsFixture;

// A car: a kinematic body at the root (no collider of its own) and solid child colliders.
struct Car {
    // The root's log and the parts' logs hear the same contacts from two sides: a part hears its
    // own pairs, the root those of all its parts, because it carries the body.
    GameObject* root;
    ContactLog* rootLog;
    std::vector<GameObject*> parts;
};

class TriggerEvents : public PhysicsFixture {
  protected:
    // Starts at x = -10, clear of the zones around the origin, so a test decides when the car
    // enters by moving the root. The parts are 0.5 m cubes placed 0.6 m apart along Z in the
    // root's space; they do not overlap, and two of them fit inside a 4 m zone.
    Car car(int parts, int layer = 0) {
        Car c;
        c.root = object("Car", Vec3(-10.0f, 0.0f, 0.0f), layer);
        c.root->addComponent<Rigidbody>()->setKinematic(true);
        c.rootLog = c.root->addComponent<ContactLog>();
        for (int i = 0; i < parts; ++i) {
            GameObject* p = box("Part" + std::to_string(i), Vec3(0.0f, 0.0f, float(i) * 0.6f), Vec3(0.5f),
                                layer, false, &c.root->transform());
            p->addComponent<ContactLog>();
            c.parts.push_back(p);
        }
        return c;
    }
};

TEST_F(TriggerEvents, AQuietTriggerIgnoresStaticCollidersButNotBodiesOrQueries) {
    GameObject* floor = box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f), 0, false);
    auto* floorLog = floor->addComponent<ContactLog>();
    GameObject* bone = box("Bone", Vec3(0.0f, 0.2f, 0.0f), Vec3(0.5f), 0, true);
    bone->addComponent<Rigidbody>()->setKinematic(true);
    // The quiet switch under test. The bone's cube spans y from -0.05 to 0.45 and so dips 5 cm
    // into the floor, whose top is at 0; without the switch this overlap would be reported.
    bone->getComponent<Collider>()->setStaticTriggerEvents(false);
    auto* boneLog = bone->addComponent<ContactLog>();
    // The control: the same cube at the same depth, 3 m along, with its events left on. It shows
    // that the overlap is deep enough to count.
    GameObject* loud = box("Loudbone", Vec3(3.0f, 0.2f, 0.0f), Vec3(0.5f), 0, true);
    loud->addComponent<Rigidbody>()->setKinematic(true);
    frames(3);
    EXPECT_TRUE(boneLog->lines.empty());
    EXPECT_EQ(floorLog->lines, (std::vector<std::string>{"Enter Loudbone"}));
    EXPECT_TRUE(Physics::raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f));

    Car c = car(1);
    c.root->transform().setPosition(Vec3(0.0f, 0.2f, 0.0f));
    frames(3);
    // The part is solid and belongs to a kinematic body, so the quiet trigger must still report
    // it.
    EXPECT_EQ(boneLog->count("Enter Part0"), 1u);

    // As a solid body it meets the floor like any other.
    bone->getComponent<Collider>()->setTrigger(false);
    bone->getComponent<Rigidbody>()->setKinematic(false);
    frames(10);
    // At least one, not exactly one: the bone starts inside the floor, and the contact may break
    // and form again while it is pushed out.
    EXPECT_GE(boneLog->count("Collision Floor"), 1u);
}

TEST_F(TriggerEvents, ATriggerHiddenFromQueriesStillMeetsWhatWalksIntoIt) {
    // A pickup's trigger: static, on a layer every mask below names.
    GameObject* pickup = object("Pickup", Vec3(0.0f, 1.0f, 0.0f));
    pickup->addComponent<SphereCollider>(1.0f)->setTrigger(true);
    // Hides the collider from queries only; its part in trigger pairs must not change.
    pickup->getComponent<Collider>()->setQueryable(false);
    auto* pickupLog = pickup->addComponent<ContactLog>();
    GameObject* wall = box("Wall", Vec3(0.0f, 1.0f, 5.0f), Vec3(4.0f, 2.0f, 0.5f));
    frames(1);
    const Vec3 from(0.0f, 1.0f, -5.0f), ahead(0.0f, 0.0f, 1.0f);
    RaycastHit hit;
    // The pickup's sphere would be met at z = -1, 4 m along the ray, and the wall's face is at z =
    // 4.75. Naming all layers rules out the mask as the reason for the miss.
    ASSERT_TRUE(Physics::raycast(from, ahead, hit, 20.0f, Physics::kAllLayers));
    EXPECT_EQ(hit.gameObject(), wall);  // the ray goes through the pickup to the wall
    EXPECT_TRUE(Physics::linecast(from, Vec3(0.0f, 1.0f, 10.0f), hit, Physics::kAllLayers));
    EXPECT_EQ(hit.gameObject(), wall);
    ASSERT_TRUE(Physics::sphereCast(from, 0.2f, ahead, hit, 20.0f, Physics::kAllLayers));
    EXPECT_EQ(hit.gameObject(), wall);
    // The query ball lies wholly inside the pickup, so an empty answer can come only from the
    // switch.
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0.0f, 1.0f, 0.0f), 0.5f, Physics::kAllLayers).empty());
    EXPECT_EQ(Physics::raycastAll(from, ahead, 20.0f, Physics::kAllLayers).size(), 1u);

    // A body walking into it is met as ever.
    GameObject* walker = box("Walker", Vec3(0.0f, 1.0f, -3.0f), Vec3(0.5f));
    walker->addComponent<Rigidbody>()->setKinematic(true);
    frames(2);
    // The walker's front is at z = -2.75 and the sphere begins at -1, so nothing has touched yet.
    EXPECT_TRUE(pickupLog->lines.empty());
    walker->transform().setPosition(Vec3(0.0f, 1.0f, 0.0f));
    frames(2);
    EXPECT_EQ(pickupLog->lines, (std::vector<std::string>{"Enter Walker"}));

    // Switched back, queries meet it again.
    pickup->getComponent<Collider>()->setQueryable(true);
    ASSERT_TRUE(Physics::raycast(from, ahead, hit, 20.0f, Physics::kAllLayers));
    // The walker now stands inside the sphere, its near face at z = -0.25, so the pickup's surface
    // at -1 comes first on the ray.
    EXPECT_EQ(hit.gameObject(), pickup);
}

TEST_F(TriggerEvents, TriggerEnterAndExitReachTheBodysObjectOncePerPair) {
    GameObject* zone = box("Zone", Vec3(0.0f), Vec3(4.0f), 0, true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    Car c = car(2);
    frames(3);
    EXPECT_TRUE(zoneLog->lines.empty());
    EXPECT_TRUE(c.rootLog->lines.empty());

    c.root->transform().setPosition(Vec3(0.0f));
    frames(1);  // one physics step at most: the frame lasts 1/60 s
    frames(2);
    // The root hears each of its colliders' pairs once; each part hears its own; the zone hears both.
    EXPECT_EQ(c.rootLog->lines, (std::vector<std::string>{"Enter Zone", "Enter Zone"}));
    EXPECT_EQ(c.parts[0]->getComponent<ContactLog>()->lines, (std::vector<std::string>{"Enter Zone"}));
    EXPECT_EQ(c.parts[1]->getComponent<ContactLog>()->lines, (std::vector<std::string>{"Enter Zone"}));
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter Part0", "Enter Part1"}));

    int stepsBefore = zoneLog->stays;
    frames(30);  // half a second: 25 steps, each with a stay per pair
    // Two parts in the zone make two pairs, and each step gives the zone one stay for each pair:
    // 50 in all, with no further enter.
    EXPECT_EQ(zoneLog->stays - stepsBefore, 2 * 25);
    EXPECT_EQ(zoneLog->count("Enter Part0"), 1u);

    c.root->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
    frames(3);
    // Exits mirror the enters: the root hears one for each part, although it left as a single
    // body.
    EXPECT_EQ(c.rootLog->count("Exit Zone"), 2u);
    EXPECT_EQ(zoneLog->count("Exit Part0"), 1u);
    EXPECT_EQ(zoneLog->count("Exit Part1"), 1u);
}

TEST_F(TriggerEvents, APairNeedsABodyOrAController) {
    // Static against static: nothing. The same trigger meets a kinematic body: events.
    GameObject* zone = box("Zone", Vec3(0.0f), Vec3(4.0f), 0, true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    box("Rock", Vec3(0.5f, 0.0f, 0.0f), Vec3(1.0f));
    frames(5);
    EXPECT_TRUE(zoneLog->lines.empty());
    // The same size as the rock and mirrored across the origin, so the body is the only difference
    // that matters. The full comparison below also shows that the rock stays unreported once the
    // trigger has met something.
    GameObject* crate = box("Crate", Vec3(-0.5f, 0.0f, 0.0f), Vec3(1.0f));
    crate->addComponent<Rigidbody>()->setKinematic(true);
    frames(5);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter Crate"}));
}

TEST_F(TriggerEvents, ATriggerPairStartsWhenTheShapesTouchWhateverTheirShapes) {
    // A kinematic bone-like trigger moved towards a static collider: no event 2 cm short of it,
    // an enter 2 cm into it. Rows cover shape pairs Bullet answers in closed form and by GJK.
    enum class Shape { Box, Sphere, Capsule };
    struct Row {
        Shape mover, other;
    };
    const Row rows[] = {{Shape::Capsule, Shape::Box},     {Shape::Capsule, Shape::Sphere},
                        {Shape::Capsule, Shape::Capsule}, {Shape::Sphere, Shape::Box},
                        {Shape::Box, Shape::Box},         {Shape::Box, Shape::Sphere}};
    // Every shape reaches 0.5 m along +X and -X from its origin.
    auto add = [](GameObject& g, Shape shape) -> Collider* {
        // A capsule's length includes its round ends, so 1 m along X reaches 0.5 m each way, as
        // the box and the sphere do. With equal reaches, one pair of positions serves every row.
        switch (shape) {
            case Shape::Box: return g.addComponent<BoxCollider>(Vec3(1.0f, 0.6f, 0.6f));
            case Shape::Sphere: return g.addComponent<SphereCollider>(0.5f);
            case Shape::Capsule:
                return g.addComponent<CapsuleCollider>(0.25f, 1.0f, CapsuleCollider::Axis::X);
        }
        return nullptr;
    };
    float z = 0.0f;
    for (const Row& r : rows) {
        // The mover is the tens digit and the other shape the units: 20 is a capsule against a
        // box.
        SCOPED_TRACE(int(r.mover) * 10 + int(r.other));
        z += 5.0f;
        GameObject* other = object("Other", Vec3(0.0f, 0.0f, z));
        add(*other, r.other);
        // Two reaches of 0.5 m touch at a distance of 1 m, so -1.02 leaves a gap of 2 cm and -0.98
        // further down overlaps by 2 cm. Bullet pads many shapes with a collision margin; an event
        // that counted the padding would come too early and break the empty log expected here.
        GameObject* mover = object("Mover", Vec3(-1.02f, 0.0f, z));
        add(*mover, r.mover)->setTrigger(true);
        mover->addComponent<Rigidbody>()->setKinematic(true);
        auto* log = mover->addComponent<ContactLog>();
        frames(3);
        EXPECT_TRUE(log->lines.empty());
        mover->transform().setPosition(Vec3(-0.98f, 0.0f, z));
        frames(3);
        EXPECT_EQ(log->lines, (std::vector<std::string>{"Enter Other"}));
        mover->transform().setPosition(Vec3(-1.02f, 0.0f, z));
        frames(3);
        EXPECT_EQ(log->count("Exit Other"), 1u);
    }
}

TEST_F(TriggerEvents, ATriggerOverTheTerrainEntersWhenItTouchesTheSurface) {
    // A 3 x 3 grid with its middle point raised, plain and stretched upwards; a trigger ball of
    // 0.25 m carried by a kinematic body comes down over points of it (slopes up to 45 degrees).
    struct Spot {
        float x, z;
    };
    const Spot spots[] = {{0.5f, 0.5f}, {1.5f, 1.5f}, {2.0f, 2.0f}, {2.5f, 1.5f}, {3.9f, 3.9f}, {1.0f, 3.0f}};
    float x0 = 0.0f;
    for (float stretch : {1.0f, 2.0f}) {
        x0 += 20.0f;
        GameObject* t = object("Terrain", Vec3(x0, 1.0f, 0.0f));
        t->transform().setLocalScale(Vec3(1.0f, stretch, 1.0f));
        auto* terrain =
            t->addComponent<TerrainCollider>(3, 3, 2.0f, std::vector<float>{0, 0, 0, 0, 1, 0, 0, 0, 0});
        for (const Spot& spot : spots) {
            SCOPED_TRACE("stretch " + std::to_string(stretch) + " at " + std::to_string(spot.x) + ", " +
                         std::to_string(spot.z));
            // The sampled height is in the terrain's own space, so the object's stretch and its y
            // of 1 are added by hand. Over the raised point at (2, 2) this gives 1 + 1 = 2 plain
            // and 1 + 2 x 1 = 3 stretched.
            float surface = 1.0f + stretch * terrain->sampleHeight(spot.x, spot.z);
            GameObject* ball = object("Ball", Vec3(x0 + spot.x, surface + 2.0f, spot.z));
            ball->addComponent<SphereCollider>(0.25f)->setTrigger(true);
            ball->addComponent<Rigidbody>()->setKinematic(true);
            auto* log = ball->addComponent<ContactLog>();
            frames(2);
            // Height above a slope is more than the distance to it: at 45 degrees 0.45 m up is
            // only about 0.32 m away. That still clears the 0.25 m radius, so a closer start could
            // touch on the steep spots.
            ball->transform().setPosition(Vec3(x0 + spot.x, surface + 0.45f, spot.z));
            frames(2);
            EXPECT_TRUE(log->lines.empty());
            // Now the ground straight below is 0.15 m away, less than the radius, so the ball
            // touches whatever the slope.
            ball->transform().setPosition(Vec3(x0 + spot.x, surface + 0.15f, spot.z));
            frames(2);
            EXPECT_EQ(log->lines, (std::vector<std::string>{"Enter Terrain"}));
            ball->transform().setPosition(Vec3(x0 + spot.x, surface + 2.0f, spot.z));
            frames(2);
            EXPECT_EQ(log->count("Exit Terrain"), 1u);
            GameObject::destroy(ball);
        }
    }
}

TEST_F(TriggerEvents, IgnoringALayerPairSuppressesTheirTriggerEvents) {
    struct Case {
        int zoneLayer;
        bool ignored;
    };
    Physics::ignoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(8, 9));
    // The order of the two layers does not matter: ignoring 8 with 9 also ignores 9 with 8.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(8, 10));
    Car c = car(1, 8);
    c.root->transform().setPosition(Vec3(0.0f));
    // The car stays on layer 8 in the middle while the zone changes layer. Only 9 was ignored, so
    // 10 and the car's own layer 8 must each give exactly one enter.
    for (Case k : {Case{9, true}, Case{10, false}, Case{8, false}}) {
        SCOPED_TRACE("zone on layer " + std::to_string(k.zoneLayer));
        GameObject* zone = box("Zone", Vec3(0.0f), Vec3(4.0f), k.zoneLayer, true);
        auto* zoneLog = zone->addComponent<ContactLog>();
        frames(3);
        EXPECT_EQ(zoneLog->lines.size(), k.ignored ? 0u : 1u);
        // Takes this round's zone out of the world, so that the next one meets the car alone.
        zone->setActive(false);
    }
    // Restoring the pair brings the events back.
    Physics::ignoreLayerCollision(8, 9, false);
    // A new zone with an empty log, set where the car already stands: the enter comes from the
    // overlap itself, without a move.
    GameObject* zone = box("Zone", Vec3(0.0f), Vec3(4.0f), 9, true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    frames(3);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter Part0"}));
}

TEST_F(TriggerEvents, ATriggerFlagChangedAtRunTimeTakesEffect) {
    GameObject* zone = box("Zone", Vec3(0.0f), Vec3(4.0f));
    auto* zoneLog = zone->addComponent<ContactLog>();
    Car c = car(1);
    c.root->transform().setPosition(Vec3(0.0f));
    frames(3);
    EXPECT_TRUE(zoneLog->lines.empty());  // solid against kinematic: no collision, no trigger
    zone->getComponent<Collider>()->setTrigger(true);
    frames(3);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter Part0"}));
    zone->getComponent<Collider>()->setTrigger(false);
    frames(3);
    // Nothing has moved, yet turning solid ends the trigger pair with an exit. Switching an object
    // off ends it without one, as the next test shows.
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter Part0", "Exit Part0"}));
}

TEST_F(TriggerEvents, AComebackEntersAgainWithoutAnExitOnLeaving) {
    GameObject* zone = box("Zone", Vec3(0.0f), Vec3(4.0f), 0, true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    Car c = car(1);
    c.root->transform().setPosition(Vec3(0.0f));
    frames(3);
    c.parts[0]->setActive(false);
    frames(3);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter Part0"}));
    c.parts[0]->setActive(true);
    frames(3);
    // Two enters with no exit between them: a listener that counts enters against exits would
    // think two parts are inside, so it has to allow for objects that are switched off.
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter Part0", "Enter Part0"}));
}

TEST_F(TriggerTest, AFallingBodyReportsOneCollisionEnterWithTheGround) {
    GameObject* floor = ground();
    auto* groundLog = floor->addComponent<ContactLog>();
    GameObject* ball = object("Ball", Vec3(0.0f, 2.0f, 0.0f));
    ball->addComponent<SphereCollider>(0.5f);
    auto* body = ball->addComponent<Rigidbody>();
    auto* ballLog = ball->addComponent<ContactLog>();
    seconds(2.0f);
    // The ball stays in touch with the ground after landing, and the steps that follow must not
    // report the contact again.
    EXPECT_EQ(groundLog->lines, (std::vector<std::string>{"Collision Ball"}));
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"Collision Ground"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);

    // Stops the test here if the list is empty, before its first entry is read.
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& seenByBall = ballLog->collisions[0];
    EXPECT_EQ(seenByBall.gameObject, floor);
    EXPECT_EQ(seenByBall.collider, floor->getComponent<Collider>());
    // The floor is static, so the ball is given no body for the other side; the ground, further
    // down, is given the ball's.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    // Fell 1.5 m: about 5.4 m/s downwards, so the ground comes up at the ball.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 5.4f, 0.3f);
    ASSERT_FALSE(seenByBall.contacts.empty());
    // The normal points towards whoever receives the event: up for the ball, and down for the
    // ground below.
    EXPECT_GT(seenByBall.contacts[0].normal.y, 0.99f);

    const Collision& seenByGround = groundLog->collisions[0];
    EXPECT_EQ(seenByGround.rigidbody, body);
    // The relative velocity is the other side's minus one's own: 0 - (-5.4) for the ball, -5.4 - 0
    // for the ground. It is the speed from before the contact stopped the ball; afterwards it
    // would be close to zero.
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -5.4f, 0.3f);
    EXPECT_LT(seenByGround.contacts[0].normal.y, -0.99f);
}

TEST_F(TriggerTest, CollisionsBetweenIgnoredLayersDoNotHappen) {
    Physics::ignoreLayerCollision(0, 12);
    ground();
    GameObject* ghost = box("Ghost", Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f), 12);
    ghost->addComponent<Rigidbody>();
    auto* log = ghost->addComponent<ContactLog>();
    // The control: same size and height on a layer that was not ignored, so it must land where the
    // ghost falls through.
    GameObject* crate = box("Crate", Vec3(3.0f, 2.0f, 0.0f), Vec3(1.0f), 11);
    crate->addComponent<Rigidbody>();
    seconds(1.0f);
    EXPECT_TRUE(log->lines.empty());
    // One second of free fall is about 5 m, which takes it from y = 2 to about -3, well past the
    // ground.
    EXPECT_LT(ghost->transform().position().y, -1.0f);          // fell through
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);  // landed
}

// Whatever passes through a hit box must meet it, and every query must see it, exactly as a quiet
// trigger on a kinematic body is met and seen, whether hit boxes live in the main world or apart;
// only other hit boxes leave it alone. Each row moves something through a bone twice, once with
// the bones as hit boxes and once not, and compares what happened frame by frame.
TEST_F(TriggerEvents, AHitBoxIsMetAndSeenAsAQuietTriggerIsButNotByOtherHitBoxes) {
    enum class Mover { KinematicPart, FallingBall, Controller, TriggerOnABody };
    const Mover rows[] = {Mover::KinematicPart, Mover::FallingBall, Mover::Controller, Mover::TriggerOnABody};
    // Both runs build their bones here, so the hit box flag is the only thing that differs between
    // them.
    auto bone = [&](const std::string& name, const Vec3& at, bool hitBox) {
        GameObject* g = object(name, at);
        auto* c = g->addComponent<CapsuleCollider>(0.2f, 0.9f);
        c->setTrigger(true);
        c->setStaticTriggerEvents(false);
        c->setHitBox(hitBox);
        g->addComponent<Rigidbody>()->setKinematic(true);
        return g;
    };
    // Nine significant digits tell any two different floats apart, so equal text means equal
    // values and the traces can be compared as strings.
    auto text = [](float v) {
        char out[32];
        std::snprintf(out, sizeof out, "%.9g", double(v));
        return std::string(out);
    };
    const float x = 30.0f;
    for (int row = 0; row < 8; ++row) {
        // The eight rows are the four movers twice, first with hit boxes in the main world and
        // then apart: row 6 is the controller again, this time apart.
        const Mover m = rows[row % 4];
        const bool apart = row >= 4;
        SCOPED_TRACE(std::to_string(int(m)) + (apart ? " apart" : " in the main world"));
        PhysicsWorld::current().setHitBoxesApart(apart);
        std::vector<std::string> trace[2];
        std::vector<std::size_t> legEnters;
        for (int hitBoxes = 0; hitBoxes < 2; ++hitBoxes) {
            const Vec3 at(x, 1.0f, 0.0f);
            GameObject* arm = bone("Arm", at, hitBoxes == 1);
            // Set only 0.1 m across and 0.2 m up from the arm, so that the two bones overlap from
            // the start. Whether they report each other is the one difference expected between the
            // runs.
            GameObject* leg = bone("Leg", at + Vec3(0.1f, 0.2f, 0.0f), hitBoxes == 1);
            auto* armLog = arm->addComponent<ContactLog>();
            auto* legLog = leg->addComponent<ContactLog>();
            GameObject* mover = object("Mover", at + Vec3(-2.0f, 0.0f, 0.0f));
            Rigidbody* body = nullptr;
            switch (m) {
                case Mover::KinematicPart:
                    body = mover->addComponent<Rigidbody>();
                    body->setKinematic(true);
                    box("Part", Vec3(0.0f, 0.3f, 0.0f), Vec3(0.5f), 0, false, &mover->transform());
                    break;
                case Mover::FallingBall:
                    // Nothing moves this one but gravity: the 40 frames hold 33 steps, a fall of
                    // about 2.2 m from 3 m above the arm's centre.
                    mover->transform().setPosition(at + Vec3(0.05f, 3.0f, 0.0f));
                    mover->addComponent<SphereCollider>(0.25f);
                    mover->addComponent<Rigidbody>();
                    break;
                case Mover::Controller: mover->addComponent<CharacterController>(); break;
                case Mover::TriggerOnABody:
                    body = mover->addComponent<Rigidbody>();
                    body->setKinematic(true);
                    box("Shell", Vec3(0.0f), Vec3(0.6f), 0, true, &mover->transform());
                    break;
            }
            auto* moverLog = mover->addComponent<ContactLog>();
            // 0.1 m a frame for 40 frames is 4 m, which takes a pushed mover from 2 m left of the
            // arm to 2 m right of it, so both entering and leaving are on record.
            for (int f = 0; f < 40; ++f) {
                if (m == Mover::Controller) {
                    mover->getComponent<CharacterController>()->move(Vec3(0.1f, 0.0f, 0.0f));
                } else if (m != Mover::FallingBall) {
                    mover->transform().setPosition(mover->transform().position() + Vec3(0.1f, 0.0f, 0.0f));
                }
                // Turns the arm by 3 degrees a frame, up to 117, so the queries must follow a
                // bone's changing pose and not the one it was created with.
                arm->transform().setRotation(math::euler(0.0f, 0.0f, float(f) * 3.0f));
                frames(1);
                std::string line = std::to_string(f) + ":";
                for (const std::string& l : armLog->lines) {
                    // The arm's events about the leg are left out, since they differ between the
                    // runs by design; the leg's own log covers that pair.
                    if (l.find("Leg") == std::string::npos) line += " arm " + l;
                }
                for (const std::string& l : moverLog->lines) line += " mover " + l;
                // Emptied each frame, so a line holds only its own frame's events and an event
                // that comes one frame late shows up as a difference. The leg's log is left to
                // grow, as it is counted once at the end.
                armLog->lines.clear();
                moverLog->lines.clear();
                RaycastHit hit;
                // The ray's start slides from 0.4 m left of the arm's centre to 0.38 m right of
                // it, so the queries meet the bones in different places and miss them in some.
                const Vec3 from = at + Vec3(0.02f * float(f) - 0.4f, 3.0f, 0.01f);
                if (Physics::raycast(from, Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f, Physics::kAllLayers,
                                     QueryTriggerInteraction::Collide)) {
                    line += " ray " + hit.gameObject()->name() + " " + text(hit.distance) + " " +
                            text(hit.point.x);
                }
                // Hits are written down in the order they are returned, so a change of order alone
                // makes the traces differ.
                for (const RaycastHit& h :
                     Physics::raycastAll(from, Vec3(0.0f, -1.0f, 0.0f), 10.0f, Physics::kAllLayers,
                                         QueryTriggerInteraction::Collide)) {
                    line += " all " + h.gameObject()->name() + " " + text(h.distance);
                }
                if (Physics::sphereCast(from, 0.1f, Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f, Physics::kAllLayers,
                                        QueryTriggerInteraction::Collide)) {
                    line += " sweep " + hit.gameObject()->name() + " " + text(hit.distance);
                }
                for (Collider* c :
                     Physics::overlapSphere(at + Vec3(0.03f * float(f) - 0.6f, 0.0f, 0.0f), 0.3f,
                                            Physics::kAllLayers, QueryTriggerInteraction::Collide)) {
                    line += " near " + c->gameObject().name();
                }
                trace[hitBoxes].push_back(line);
            }
            legEnters.push_back(legLog->count("Enter Arm"));
            (void)body;
            // A fresh engine for the other run: the same clock and the same world from the start.
            TearDown();
            SetUp();
            // The setting belongs to the world that was just torn down, so the new one needs it
            // again before the second run builds its bones.
            PhysicsWorld::current().setHitBoxesApart(apart);
        }
        // Run 0 has plain quiet triggers and run 1 hit boxes. The lines begin with the frame
        // number, so a mismatch shows when the runs part.
        EXPECT_EQ(trace[0], trace[1]);
        // Quiet triggers on kinematic bodies pair with each other; hit boxes do not.
        EXPECT_EQ(legEnters, (std::vector<std::size_t>{1u, 0u}));
    }
}

}  // namespace
}  // namespace kestrel::engine::physicstest
