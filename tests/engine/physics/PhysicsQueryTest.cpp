/*
 * Builds small scenes of colliders and checks what rays, line casts, sphere casts and overlap
 * spheres report about them. Each test places its objects through the fixture's helpers, queries,
 * and compares the collider, object, distance or count with values worked out from the box sizes.
 * Some tests then change a transform, an active flag or an enabled flag and query again, in places
 * without running a frame in between, so the queries have to answer for the scene as it is at the
 * call. Box sizes are full edge lengths and forward is +Z, so a unit box centred at z = 5 has its
 * near face at 4.5.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace kestrel::engine::physicstest {
namespace {

using PhysicsQueryTest = PhysicsFixture;

TEST_F(PhysicsQueryTest, RayAndLineCastsHitAKinematicTrigger) {
    // A bot's hit box: a kinematic trigger.
    GameObject* hitbox = box("HitBox", Vec3(0.0f, 1.0f, 5.0f), Vec3(1.0f), 0, true);
    // The body is added after the collider, and the hit below must still name it, so attaching
    // must work in this order.
    auto* body = hitbox->addComponent<Rigidbody>();
    body->setKinematic(true);

    RaycastHit hit;
    // No trigger argument is passed, so the default setting has to report the trigger; the same
    // ray with Ignore must miss. ASSERT ends the test on a miss, so the checks below never read an
    // unfilled hit.
    ASSERT_TRUE(Physics::raycast(Vec3(0.0f, 1.0f, 0.0f), math::kForward, hit, 100.0f));
    EXPECT_EQ(hit.collider, hitbox->getComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.transform(), &hitbox->transform());
    EXPECT_EQ(hit.gameObject(), hitbox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(math::approxEqual(hit.point, Vec3(0.0f, 1.0f, 4.5f), 1e-3f));
    EXPECT_TRUE(math::approxEqual(hit.normal, math::kBack, 1e-3f));
    EXPECT_FALSE(Physics::raycast(Vec3(0.0f, 1.0f, 0.0f), math::kForward, 100.0f,
                                  Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));

    struct Case {
        float endZ;
        bool hits;
    };
    // The end points straddle the near face at z = 4.5: 4.4 stops 0.1 short, 4.6 ends inside the
    // box, and 10 runs out past its far side.
    for (Case c : {Case{4.4f, false}, Case{4.6f, true}, Case{10.0f, true}}) {
        SCOPED_TRACE("line to z = " + std::to_string(c.endZ));
        RaycastHit line;
        EXPECT_EQ(Physics::linecast(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, c.endZ), line), c.hits);
        // The overload without a hit result must give the same answer as the one with it.
        EXPECT_EQ(Physics::linecast(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, c.endZ)), c.hits);
        if (c.hits) {
            EXPECT_EQ(line.collider, hitbox->getComponent<Collider>());
        }
    }
    // Ray length is a boundary too.
    EXPECT_FALSE(Physics::raycast(Vec3(0.0f, 1.0f, 0.0f), math::kForward, 4.4f));
    EXPECT_TRUE(Physics::raycast(Vec3(0.0f, 1.0f, 0.0f), math::kForward, 4.6f));
}

TEST_F(PhysicsQueryTest, LayerMasksIncludeAndExcludeTheRightLayers) {
    const std::vector<int> layers{0, 2, 4, 8, 9, 10, 11, 12};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Unit boxes 3 m apart leave 2 m gaps, so the ray at x = 3i can meet box i alone. A layer
        // left out by the mask therefore shows up as a miss, not as a hit on a neighbour.
        box("Layer" + std::to_string(layers[i]), Vec3(float(i) * 3.0f, 0.0f, 5.0f), Vec3(1.0f), layers[i]);
    }
    struct Case {
        const char* name;
        int mask;
    };
    for (Case c : {Case{"~2304", ~2304}, Case{"~5120", ~5120}, Case{"~1040", ~1040},
                   Case{"default", Physics::kDefaultRaycastLayers}, Case{"all", Physics::kAllLayers}}) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            SCOPED_TRACE(std::string("mask ") + c.name + ", layer " + std::to_string(layers[i]));
            // A layer is included when its bit is set in the mask. With ~2304, bit 8 (256) is
            // cleared, so layer 8 must miss, while bit 9 (512) stays set, so layer 9 must hit.
            bool expected = (c.mask & (1 << layers[i])) != 0;
            RaycastHit hit;
            bool got =
                Physics::raycast(Vec3(float(i) * 3.0f, 0.0f, 0.0f), math::kForward, hit, 20.0f, c.mask);
            EXPECT_EQ(got, expected);
            if (got) {
                EXPECT_EQ(hit.gameObject()->layer(), layers[i]);
            }
        }
    }
    // The masks of the game, spelled out: ~2304 leaves out 8 and 11, ~5120 10 and 12, ~1040 4 and 10.
    EXPECT_EQ(2304, (1 << 8) | (1 << 11));
    EXPECT_EQ(5120, (1 << 10) | (1 << 12));
    EXPECT_EQ(1040, (1 << 4) | (1 << 10));
}

TEST_F(PhysicsQueryTest, ARayStartingInsideAColliderDoesNotReportIt) {
    struct Case {
        const char* shape;
        // A plain function pointer: the lambdas in the table convert to it only as long as they
        // capture nothing.
        void (*add)(GameObject&);
    };
    // Each shape reaches 1 m from its centre along Z, so a single start at z = -1.1 gives a
    // distance of 0.1 for all of them.
    const Case cases[] = {
        {"box", [](GameObject& o) { o.addComponent<BoxCollider>(Vec3(2.0f)); }},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>(1.0f); }},
        {"capsule", [](GameObject& o) { o.addComponent<CapsuleCollider>(1.0f, 3.0f); }},
        {"box trigger", [](GameObject& o) { o.addComponent<BoxCollider>(Vec3(2.0f))->setTrigger(true); }},
    };
    GameObject* behind = box("Behind", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        GameObject* around = object("Around", Vec3(0.0f));
        c.add(*around);
        RaycastHit hit;
        // From the centre (inside): the collider behind is the first hit.
        ASSERT_TRUE(Physics::raycast(Vec3(0.0f), math::kForward, hit, 20.0f));
        EXPECT_EQ(hit.gameObject(), behind);
        // From just outside the near face: the collider itself.
        ASSERT_TRUE(Physics::raycast(Vec3(0.0f, 0.0f, -1.1f), math::kForward, hit, 20.0f));
        EXPECT_EQ(hit.gameObject(), around);
        EXPECT_NEAR(hit.distance, 0.1f, 1e-3f);
        // Takes this shape out before the next case puts another in the same place; left active,
        // it could be the one the next outside ray reports.
        around->setActive(false);
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereListsEveryColliderOnce) {
    // A car: a body with two solid child colliders and a trigger child; a static trigger beside it.
    GameObject* car = object("Car", Vec3(0.0f));
    car->addComponent<Rigidbody>()->setKinematic(true);
    // With a parent given, positions are local; the car stands at the origin, so they equal world
    // positions here.
    GameObject* hull = box("Hull", Vec3(0.0f), Vec3(2.0f, 1.0f, 4.0f), 0, false, &car->transform());
    GameObject* cabin =
        box("Cabin", Vec3(0.0f, 1.0f, 0.0f), Vec3(1.5f, 1.0f, 2.0f), 0, false, &car->transform());
    GameObject* seat = box("Seat", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), 0, true, &car->transform());
    GameObject* zone = box("Zone", Vec3(2.0f, 0.0f, 0.0f), Vec3(2.0f), 0, true);
    box("Far", Vec3(30.0f, 0.0f, 0.0f), Vec3(1.0f));

    std::vector<Collider*> all = Physics::overlapSphere(Vec3(0.0f), 3.0f);
    std::vector<Collider*> expected{hull->getComponent<Collider>(), cabin->getComponent<Collider>(),
                                    seat->getComponent<Collider>(), zone->getComponent<Collider>()};
    // Comparing vectors checks order as well as content: the result must follow the order of
    // creation, and a collider listed twice would fail.
    EXPECT_EQ(all, expected);

    std::vector<Collider*> solid = Physics::overlapSphere(Vec3(0.0f), 3.0f, Physics::kDefaultRaycastLayers,
                                                          QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid,
              (std::vector<Collider*>{hull->getComponent<Collider>(), cabin->getComponent<Collider>()}));

    // The sphere's edge: the far box is 29.5 m away.
    EXPECT_EQ(Physics::overlapSphere(Vec3(0.0f), 29.4f).size(), 4u);
    // At 29.4 the sphere ends 0.1 m short of the far box and finds the four colliders near the
    // origin, triggers included; at 29.6 the far box makes five.
    EXPECT_EQ(Physics::overlapSphere(Vec3(0.0f), 29.6f).size(), 5u);
}

TEST_F(PhysicsQueryTest, ADeactivatedColliderIsNotHitUntilItComesBack) {
    GameObject* target = box("Target", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
    // Casts afresh on each call, so every check below sees the target's state at that moment.
    auto hits = [] { return Physics::raycast(Vec3(0.0f), math::kForward, 20.0f); };
    EXPECT_TRUE(hits());
    target->setActive(false);
    // No frame has run since the call, so deactivation must reach the queries at once; the frames
    // further down check that stepping does not bring the collider back.
    EXPECT_FALSE(hits());
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0.0f, 0.0f, 5.0f), 1.0f).empty());
    frames(3);
    EXPECT_FALSE(hits());
    target->setActive(true);
    EXPECT_TRUE(hits());
    EXPECT_EQ(Physics::overlapSphere(Vec3(0.0f, 0.0f, 5.0f), 1.0f).size(), 1u);

    // A disabled component counts the same, and so does a destroyed one.
    target->getComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(hits());
    target->getComponent<Collider>()->setEnabled(true);
    EXPECT_TRUE(hits());
    GameObject::destroy(target);
    // The ray is checked only after a frame has run, so nothing is asserted about the time between
    // destroy and that frame.
    frames(1);
    EXPECT_FALSE(hits());
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsMovedThisFrame) {
    GameObject* wall = box("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0.0f), math::kForward, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The wall has no body and no frame runs before the next ray, so the query itself must pick up
    // the move: the near face is now at 8 - 0.5 = 7.5.
    wall->transform().setPosition(Vec3(0.0f, 0.0f, 8.0f));
    ASSERT_TRUE(Physics::raycast(Vec3(0.0f), math::kForward, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // Scale counts: twice as deep now.
    wall->transform().setLocalScale(Vec3(2.0f));
    ASSERT_TRUE(Physics::raycast(Vec3(0.0f), math::kForward, hit, 20.0f));
    // Doubling the scale makes the half depth 1, so the near face is at 8 - 1 = 7.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, AKinematicBodyFollowsItsTransform) {
    GameObject* mover = box("Mover", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
    auto* body = mover->addComponent<Rigidbody>();
    body->setKinematic(true);
    // A body under gravity would have dropped well beyond the 1e-5 tolerance in this time.
    frames(30);
    EXPECT_TRUE(math::approxEqual(mover->transform().position(), Vec3(0.0f, 0.0f, 5.0f), 1e-5f));
    body->setVelocity(Vec3(0.0f, 10.0f, 0.0f));  // ignored
    mover->transform().setPosition(Vec3(0.0f, 0.0f, 9.0f));
    frames(10);
    // Checks two things: the position set above was kept, and the upward velocity did not lift the
    // body over the ten frames.
    EXPECT_TRUE(math::approxEqual(mover->transform().position(), Vec3(0.0f, 0.0f, 9.0f), 1e-5f));
    RaycastHit hit;
    // The ray checks that the collider moved along with the transform: 9 - 0.5 = 8.5.
    ASSERT_TRUE(Physics::raycast(Vec3(0.0f), math::kForward, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, RaycastAllAndSphereCast) {
    box("Near", Vec3(0.0f, 0.0f, 3.0f), Vec3(1.0f));
    box("Middle", Vec3(0.0f, 0.0f, 6.0f), Vec3(1.0f), 0, true);
    box("Far", Vec3(0.0f, 0.0f, 9.0f), Vec3(1.0f));
    std::vector<RaycastHit> hits = Physics::raycastAll(Vec3(0.0f), math::kForward, 20.0f);
    // Stops the test on a wrong count, so the indexing below stays in range. The hits are expected
    // nearest first, with faces at 2.5, 5.5 and 8.5.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name(), "Near");
    EXPECT_EQ(hits[1].gameObject()->name(), "Middle");
    EXPECT_EQ(hits[2].gameObject()->name(), "Far");
    EXPECT_EQ(Physics::raycastAll(Vec3(0.0f), math::kForward, 20.0f, Physics::kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore)
                  .size(),
              2u);

    // A sphere of radius 0.5 passing 0.9 m beside the near box's axis still meets it.
    RaycastHit hit;
    // The box ends at x = 0.5 and the sphere reaches down to 0.9 - 0.5 = 0.4, an overlap of 0.1.
    ASSERT_TRUE(Physics::sphereCast(Vec3(0.9f, 0.0f, 0.0f), 0.5f, math::kForward, hit, 20.0f));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_FALSE(Physics::raycast(Vec3(0.9f, 0.0f, 0.0f), math::kForward, 2.0f));
    // Here the sphere reaches only to 1.1 - 0.5 = 0.6, which clears all three boxes, as they share
    // the same width.
    EXPECT_FALSE(Physics::sphereCast(Vec3(1.1f, 0.0f, 0.0f), 0.5f, math::kForward, hit, 20.0f));
}

}  // namespace
}  // namespace kestrel::engine::physicstest
