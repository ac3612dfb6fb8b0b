/*
 * Runs Rigidbody through whole engine frames and compares the outcome with hand-worked physics. A
 * test builds a small scene, sets its bodies up, lets the clock run, then reads the pose from the
 * Transform or the velocity from the body. The numbers rest on a fixed step of 0.02 s under frames
 * of 1/60 s: 30 frames hold 25 steps, and two frames hold at least one. A force needs such a step
 * before it shows, while an impulse or a written velocity can be read back at once.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace kestrel::engine::physicstest {
namespace {

using RigidbodyTest = PhysicsFixture;

// The radius of 0.5 m matters to the callers: a ball at rest on the ground has its origin at y =
// 0.5.
GameObject* ball(const std::string& name, const Vec3& position) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(position);
    o->addComponent<SphereCollider>(0.5f);
    o->addComponent<Rigidbody>();
    return o;
}

TEST_F(RigidbodyTest, ADynamicBodyFallsUnderGravityAndItsTransformFollows) {
    GameObject* b = ball("Ball", Vec3(1.0f, 50.0f, 2.0f));
    frames(30);  // 25 steps of 0.02 s
    // Bullet integrates velocity first, then position: after n steps the drop is g dt^2 n (n + 1) / 2.
    const float dt = 0.02f, g = 9.81f;
    // 30 frames of 1/60 s are 0.5 s, and 0.5 / 0.02 gives 25; a change to the frame count above
    // must be carried over here.
    const int n = 25;
    // 9.81 x 0.0004 x 650 / 2 is about 1.275 m. The textbook g t^2 / 2 gives 1.226 m, 5 cm off and
    // far outside the tolerance.
    float drop = g * dt * dt * float(n * (n + 1)) * 0.5f;
    EXPECT_NEAR(b->transform().position().y, 50.0f - drop, 1e-3f);
    EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->getComponent<Rigidbody>()->velocity().y, -g * dt * float(n), 1e-3f);

    // Without gravity it keeps its velocity; with the world's gravity off nothing falls.
    b->getComponent<Rigidbody>()->setUseGravity(false);
    float y = b->transform().position().y;
    float vy = b->getComponent<Rigidbody>()->velocity().y;
    frames(30);
    // The 30 frames last 0.5 s: at about -4.9 m/s the ball sinks another 2.45 m without gaining
    // speed.
    EXPECT_NEAR(b->transform().position().y, y + vy * 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, WorldGravityCanBeChanged) {
    EXPECT_TRUE(math::approxEqual(Physics::gravity(), Vec3(0.0f, -9.81f, 0.0f)));
    GameObject* b = ball("Ball", Vec3(0.0f, 10.0f, 0.0f));
    Physics::setGravity(Vec3(0.0f));
    frames(30);
    EXPECT_NEAR(b->transform().position().y, 10.0f, 1e-5f);
    Physics::setGravity(Vec3(0.0f, 0.0f, 2.0f));
    frames(30);
    // 25 steps at 2 m/s^2 carry it 2 x 0.0004 x 650 / 2 = 0.26 m along Z, so the change reaches a
    // body already in the world.
    EXPECT_GT(b->transform().position().z, 0.2f);
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsADynamicBody) {
    ground();
    GameObject* b = ball("Ball", Vec3(0.0f, 5.0f, 0.0f));
    seconds(2.0f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
    // By now the ball lies still. This write must win over the pose the simulation holds, or the
    // next frame would put the ball back at x = 0.
    b->transform().setPosition(Vec3(20.0f, 3.0f, 0.0f));
    frames(1);
    EXPECT_NEAR(b->transform().position().x, 20.0f, 1e-3f);
    EXPECT_GT(b->transform().position().y, 2.9f);
    seconds(2.0f);
    EXPECT_NEAR(b->transform().position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, AVelocityWrittenWhileInactiveAppliesOnReturn) {
    GameObject* b = ball("Ball", Vec3(0.0f, 10.0f, 0.0f));
    auto* body = b->getComponent<Rigidbody>();
    body->setUseGravity(false);
    b->setActive(false);
    body->setVelocity(Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(math::approxEqual(body->velocity(), Vec3(2.0f, 0.0f, 0.0f)));
    frames(30);
    EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-5f);  // out of the world: does not move
    b->setActive(true);
    frames(30);
    EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-3f);
    EXPECT_TRUE(math::approxEqual(body->velocity(), Vec3(2.0f, 0.0f, 0.0f), 1e-4f));
    // Its velocity survives going away and coming back.
    b->setActive(false);
    b->setActive(true);
    EXPECT_TRUE(math::approxEqual(body->velocity(), Vec3(2.0f, 0.0f, 0.0f), 1e-4f));
}

TEST_F(RigidbodyTest, ForceModes) {
    struct Case {
        const char* name;
        ForceMode mode;
        float expectedVelocity;  // after one step, mass 2, vector (4, 0, 0)
    };
    // With the vector 4, mass 2 and a step of 0.02 s the rows come to 0.04, 0.08, 2 and 4 m/s: the
    // first two modes scale with the step, while force and impulse divide by the mass.
    const Case cases[] = {
        {"force", ForceMode::Force, 4.0f / 2.0f * 0.02f},
        {"acceleration", ForceMode::Acceleration, 4.0f * 0.02f},
        {"impulse", ForceMode::Impulse, 4.0f / 2.0f},
        {"velocity change", ForceMode::VelocityChange, 4.0f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* b = ball(c.name, Vec3(0.0f, 10.0f, z += 3.0f));
        auto* body = b->getComponent<Rigidbody>();
        body->setMass(2.0f);
        body->setUseGravity(false);
        frames(2);
        body->addForce(Vec3(4.0f, 0.0f, 0.0f), c.mode);
        frames(2);  // at least one step
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-4f);
        frames(30);  // a force lasts one step only
        // 25 more steps leave the speed alone; a force that was not cleared would add 0.04 m/s in
        // each of them.
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-4f);
    }
}

TEST_F(RigidbodyTest, AnAngularAccelerationBeforeTheFirstStepIsIgnoredNotBroken) {
    // Its inertia comes with the first step; the inverse of none would be NaN everywhere.
    GameObject* b = ball("Spinner", Vec3(0.0f, 10.0f, 0.0f));
    auto* body = b->getComponent<Rigidbody>();
    body->setUseGravity(false);
    body->addTorque(Vec3(0.0f, 3.0f, 0.0f), ForceMode::Acceleration);
    frames(2);
    // The request is dropped, not saved up: had it waited for the inertia, the spin would no
    // longer be exactly zero.
    EXPECT_EQ(body->angularVelocity(), Vec3(0.0f));
    body->addTorque(Vec3(0.0f, 3.0f, 0.0f), ForceMode::Acceleration);
    frames(2);
    EXPECT_NEAR(body->angularVelocity().y, 3.0f * 0.02f, 1e-4f);
    EXPECT_EQ(b->transform().position(), Vec3(0.0f, 10.0f, 0.0f));
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffLinearlyToTheRadius) {
    const float force = 10.0f, radius = 4.0f, mass = 2.0f;
    const float distances[] = {0.5f, 1.0f, 2.0f, 3.0f, 3.99f, 4.0f, 4.01f, 6.0f};
    std::vector<Rigidbody*> bodies;
    for (float d : distances) {
        // Each ball has its own lane 2 m along Z, so neighbours do not touch, and its index finds
        // the matching centre below.
        GameObject* b = ball("Ball", Vec3(d, 100.0f, float(bodies.size()) * 2.0f));
        auto* body = b->getComponent<Rigidbody>();
        body->setMass(mass);
        body->setUseGravity(false);
        bodies.push_back(body);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Vec3 centre(0.0f, 100.0f, float(i) * 2.0f);
        bodies[i]->addExplosionForce(force, centre, radius);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE("distance " + std::to_string(distances[i]));
        // At 1 m the push is 10 x (1 - 1/4) = 7.5, or 3.75 m/s at mass 2. Beyond the radius the
        // formula turns negative and would pull the ball in, hence the cut-off. Distance counts to
        // the ball's origin: at 4.01 m its surface is only 3.51 m away, yet it stays still.
        float expected = distances[i] < radius ? force * (1.0f - distances[i] / radius) / mass : 0.0f;
        // No frame has run since the push: the default mode changes the velocity at once.
        Vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(v.x, expected, 1e-4f);  // straight away from the centre
        EXPECT_NEAR(v.y, 0.0f, 1e-6f);
        EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    }
}

TEST_F(RigidbodyTest, TheUpwardsModifierTiltsTheExplosionsPushButNotItsFallOff) {
    // Centre lowered by the modifier for the direction only; the mode as addForce's.
    struct Row {
        const char* what;
        Vec3 offset;  // body from the centre
        float modifier;
        ForceMode mode;
        Vec3 expectedDirection;
        float expectedSpeed;  // m/s after the push (mass 2)
    };
    const float force = 10.0f, radius = 4.0f, mass = 2.0f;
    // In the second row the body is 2 m away, so half of the force is left: 5 / 2 = 2.5 m/s. The
    // centre drops 2 m for the direction alone, giving (2, 2, 0). A fall-off measured from the
    // lowered centre, 2.83 m away, would leave only about 1.46 m/s.
    const Row rows[] = {
        {"level, no modifier", {2, 0, 0}, 0.0f, ForceMode::Impulse, {1, 0, 0}, force * 0.5f / mass},
        {"level, lifted",
         {2, 0, 0},
         2.0f,
         ForceMode::Impulse,
         math::normalized(Vec3(2, 2, 0)),
         force * 0.5f / mass},
        {"above, lifted", {0, 1, 0}, 1.0f, ForceMode::Impulse, {0, 1, 0}, force * 0.75f / mass},
        {"level, lifted, as a force",
         {0, 0, -2},
         2.0f,
         ForceMode::Force,
         math::normalized(Vec3(0, 2, -2)),
         force * 0.5f * 0.02f / mass},
        // The modifier does not widen the reach: out of the radius nothing moves.
        {"out of reach, lifted", {4.5f, 0, 0}, 3.0f, ForceMode::Impulse, {0, 0, 0}, 0.0f},
    };
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        Vec3 centre(10.0f * float(i), 100.0f, 0.0f);
        Rigidbody* body = ball("Ball", centre + rows[i].offset)->getComponent<Rigidbody>();
        body->setMass(mass);
        body->setUseGravity(false);
        bodies.push_back(body);
    }
    frames(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->addExplosionForce(force, Vec3(10.0f * float(i), 100.0f, 0.0f), radius, rows[i].modifier,
                                     rows[i].mode);
    }
    frames(2);  // at least one step, for the force
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        Vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(math::length(v), rows[i].expectedSpeed, 1e-4f);
        // The row out of reach has no speed, and dividing by its length would give NaN.
        if (rows[i].expectedSpeed > 0.0f) {
            EXPECT_TRUE(math::approxEqual(v / math::length(v), rows[i].expectedDirection, 1e-4f));
        }
    }
}

TEST_F(RigidbodyTest, AKinematicBodyIgnoresVelocityAndGravity) {
    GameObject* b = ball("Ball", Vec3(0.0f, 10.0f, 0.0f));
    auto* body = b->getComponent<Rigidbody>();
    body->setKinematic(true);
    body->setVelocity(Vec3(5.0f, 0.0f, 0.0f));
    body->addForce(Vec3(0.0f, 100.0f, 0.0f), ForceMode::VelocityChange);
    frames(30);
    EXPECT_TRUE(math::approxEqual(b->transform().position(), Vec3(0.0f, 10.0f, 0.0f), 1e-5f));
    // Turned dynamic, it falls.
    body->setKinematic(false);
    frames(30);
    // Half a second of fall ends near 8.7. A velocity change of 100 m/s kept from the kinematic
    // time would have sent the ball up instead.
    EXPECT_LT(b->transform().position().y, 9.0f);
}

TEST_F(RigidbodyTest, AKinematicBodyReportsTheVelocityOfItsMoves) {
    // With a solid collider, and with only a trigger (a live bot's bone).
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        GameObject* b = box("Mover", Vec3(0.0f, 10.0f, trigger ? 5.0f : 0.0f), Vec3(1.0f), 0, trigger);
        auto* body = b->addComponent<Rigidbody>();
        body->setKinematic(true);
        frames(3);
        EXPECT_EQ(body->velocity(), Vec3(0.0f));
        for (int i = 0; i < 30; ++i) {
            b->transform().translate(Vec3(0.05f, 0.0f, 0.0f), Space::World);  // 2.5 m/s, one step a move
            // Stepped by hand so that each move falls into exactly one step: 0.05 / 0.02 = 2.5
            // m/s. Frames of 1/60 s would now and then hold no step, and the next step would see
            // two moves.
            engine().physics().fixedStep(0.02f);
        }
        EXPECT_TRUE(math::approxEqual(body->velocity(), Vec3(2.5f, 0.0f, 0.0f), 1e-3f));
        engine().physics().fixedStep(0.02f);
        EXPECT_TRUE(math::approxEqual(body->velocity(), Vec3(0.0f), 1e-4f));
    }
}

TEST_F(RigidbodyTest, AKinematicBodyPushesADynamicOne) {
    ground();
    GameObject* crate = box("Crate", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f));
    crate->addComponent<Rigidbody>();
    GameObject* pusher = box("Pusher", Vec3(-2.0f, 0.5f, 0.0f), Vec3(1.0f, 1.0f, 3.0f));
    pusher->addComponent<Rigidbody>()->setKinematic(true);
    for (int i = 0; i < 60; ++i) {
        pusher->transform().translate(Vec3(0.05f, 0.0f, 0.0f), Space::World);  // 3 m/s
        frames(1);
    }
    // The faces start 1 m apart and meet after about 20 of the 60 moves. The pusher ends at x = 1
    // with its face at 1.5, so a crate pushed ahead of it is near 2.
    EXPECT_GT(crate->transform().position().x, 1.0f);
}

TEST_F(RigidbodyTest, CollidersBelowABodyMoveWithIt) {
    GameObject* root = object("Car", Vec3(0.0f, 20.0f, 0.0f));
    root->addComponent<Rigidbody>();
    GameObject* part = box("Part", Vec3(0.0f, 0.0f, 2.0f), Vec3(1.0f), 0, false, &root->transform());
    frames(30);
    float y = root->transform().position().y;
    EXPECT_LT(y, 19.0f);
    RaycastHit hit;
    // Cast at the height the car has fallen to, about 18.7. The part's near face is at z = 1.5, so
    // the distance is 5 + 1.5 = 6.5; a collider left behind at y = 20 reaches down to 19.5 only
    // and would be missed.
    ASSERT_TRUE(Physics::raycast(Vec3(0.0f, y, -5.0f), math::kForward, hit, 20.0f));
    EXPECT_EQ(hit.gameObject(), part);
    EXPECT_EQ(hit.transform(), &root->transform());  // the body's transform, as Unity reports it
    EXPECT_NEAR(hit.distance, 6.5f, 1e-2f);
}

TEST_F(RigidbodyTest, ABodyTurnsAboutItsCentreOfMass) {
    // A bar whose origin is at one end: with the mass in its middle it spins about the middle.
    GameObject* bar = object("Bar", Vec3(0.0f, 10.0f, 0.0f));
    bar->addComponent<BoxCollider>(Vec3(2.0f, 0.2f, 0.2f))->setCenter(Vec3(1.0f, 0.0f, 0.0f));
    auto* body = bar->addComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setAngularDrag(0.0f);
    body->setCenterOfMass(Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(math::approxEqual(body->worldCenterOfMass(), Vec3(1.0f, 10.0f, 0.0f)));
    body->setAngularVelocity(Vec3(0.0f, 3.14159265f, 0.0f));  // half a turn a second
    seconds(1.0f);
    EXPECT_TRUE(math::approxEqual(body->worldCenterOfMass(), Vec3(1.0f, 10.0f, 0.0f), 1e-3f));
    // Half a turn about (1, 10, 0) carries the origin from x = 0 to x = 2. Spinning about the
    // origin would leave it at 0 and swing the centre of mass to -1.
    EXPECT_TRUE(math::approxEqual(bar->transform().position(), Vec3(2.0f, 10.0f, 0.0f), 1e-3f));
    EXPECT_NEAR(math::angle(bar->transform().rotation(), math::angleAxis(180.0f, math::kUp)), 0.0f, 0.1f);
}

TEST_F(RigidbodyTest, ADynamicBodyBelowAnotherKeepsItsOwnPoseWhicheverWasAddedFirst) {
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "child's body first" : "parent's body first");
        float z = childFirst ? 20.0f : 0.0f;
        GameObject* parent = box("Parent", Vec3(0.0f, 10.0f, z), Vec3(0.5f));
        GameObject* child = box("Child", Vec3(1.0f, 0.0f, 0.0f), Vec3(0.5f), 0, false, &parent->transform());
        GameObject* first = childFirst ? child : parent;
        GameObject* second = childFirst ? parent : child;
        first->addComponent<Rigidbody>()->setUseGravity(false);
        second->addComponent<Rigidbody>()->setUseGravity(false);
        // The parent drifts and spins; the child flies its own way.
        parent->getComponent<Rigidbody>()->setVelocity(Vec3(0.0f, 0.0f, 1.0f));
        parent->getComponent<Rigidbody>()->setAngularVelocity(Vec3(0.0f, 1.0f, 0.0f));
        child->getComponent<Rigidbody>()->setVelocity(Vec3(2.0f, 0.0f, 0.0f));
        seconds(1.0f);  // 50 steps
        EXPECT_TRUE(math::approxEqual(parent->transform().position(), Vec3(0.0f, 10.0f, z + 1.0f), 1e-3f));
        // It starts at x = 1 in the world and flies 2 m. Moving the parent moves what hangs below
        // it too, so a child that took over that motion would be swung round and carried along Z.
        EXPECT_TRUE(math::approxEqual(child->transform().position(), Vec3(3.0f, 10.0f, z), 1e-3f));
        EXPECT_LT(math::angle(child->transform().rotation(), math::kIdentity), 0.01f);
        GameObject::destroy(parent);
        frames(1);
    }
}

}  // namespace
}  // namespace kestrel::engine::physicstest
