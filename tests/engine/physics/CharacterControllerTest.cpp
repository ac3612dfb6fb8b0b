#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <cmath>

namespace kestrel::engine::physicstest {
namespace {

/// Walks its character controller at a set horizontal velocity every frame, with gravity.
class Walker : public Component {
  public:
    Vec3 velocity{0.0f};
    float fallSpeed = 0.0f;
    CollisionFlags last = CollisionFlags::None;

    void Update() override {
        auto* cc = gameObject().getComponent<CharacterController>();
        float dt = Time::deltaTime();
        fallSpeed = cc->isGrounded() ? 1.0f : fallSpeed + 9.81f * dt;  // pressed into the ground while on it
        last = cc->move(Vec3(velocity.x, -fallSpeed, velocity.z) * dt);
    }
};

class CharacterControllerTest : public PhysicsFixture {
  protected:
    /// A character 2 m tall, radius 0.5, whose feet are at `feet`.
    GameObject* character(const Vec3& feet, int layer = 0) {
        GameObject* o = object("Player", feet, layer);
        auto* cc = o->addComponent<CharacterController>();
        cc->setCenter(Vec3(0.0f, 1.0f, 0.0f));
        walker = o->addComponent<Walker>();
        return o;
    }
    /// A wide ramp rising towards +X at `degrees`, its surface through the origin.
    void ramp(float degrees) {
        GameObject* r = object("Ramp", Vec3(0.0f));
        r->transform().setRotation(math::angleAxis(degrees, math::kForward));
        Vec3 normal = r->transform().up();
        r->transform().setPosition(-normal * 0.5f);
        r->addComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    }

    static CharacterController* cc(GameObject* o) { return o->getComponent<CharacterController>(); }

    Walker* walker = nullptr;
};

TEST_F(CharacterControllerTest, StandsAndWalksOnFlatGround) {
    ground();
    GameObject* p = character(Vec3(0.0f, 0.5f, 0.0f));
    auto* cc = p->getComponent<CharacterController>();
    frames(30);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(any(walker->last, CollisionFlags::Below));
    EXPECT_NEAR(p->transform().position().y, cc->skinWidth(), 0.01f);  // feet one skin above the ground

    walker->velocity = Vec3(3.0f, 0.0f, 0.0f);
    frames(60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(p->transform().position().x, 3.0f, 0.06f);
    EXPECT_NEAR(cc->velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(cc->velocity().z, 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, WalksUpSlopesBelowTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20.0f, true}, Case{40.0f, true}, Case{50.0f, false}, Case{60.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees");
        TearDown();  // a fresh engine for each case
        SetUp();
        ramp(c.degrees);
        GameObject* p = character(Vec3(0.0f, 2.0f, 0.0f));
        auto* cc = p->getComponent<CharacterController>();
        frames(60);  // land (and, on steep ground, slide)
        float startY = p->transform().position().y;
        walker->velocity = Vec3(2.0f, 0.0f, 0.0f);
        frames(60);
        float climbed = p->transform().position().y - startY;
        if (c.climbs) {
            EXPECT_TRUE(cc->isGrounded());
            // 2 m along X raises the feet by 2 tan(angle).
            EXPECT_NEAR(climbed, 2.0f * std::tan(c.degrees * math::kDeg2Rad), 0.15f);
        } else {
            EXPECT_FALSE(cc->isGrounded());
            EXPECT_LT(climbed, 0.05f);
        }
    }
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.4f, false}, Case{0.6f, false}}) {
        SCOPED_TRACE("step of " + std::to_string(c.height) + " m");
        TearDown();  // a fresh engine for each case
        SetUp();
        ground();
        box("Step", Vec3(3.0f, c.height * 0.5f, 0.0f), Vec3(2.0f, c.height, 10.0f));  // from x = 2 to 4
        GameObject* p = character(Vec3(0.0f, 0.1f, 0.0f));
        auto* cc = p->getComponent<CharacterController>();
        frames(20);
        walker->velocity = Vec3(2.0f, 0.0f, 0.0f);
        frames(75);  // 2.5 m: over the edge if it climbs
        Vec3 at = p->transform().position();
        if (c.climbs) {
            EXPECT_GT(at.x, 2.3f);
            EXPECT_NEAR(at.y, c.height + cc->skinWidth(), 0.03f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(at.x, 1.6f);  // the capsule's radius from the face
            EXPECT_NEAR(at.y, cc->skinWidth(), 0.03f);
            EXPECT_TRUE(any(walker->last, CollisionFlags::Sides));
        }
    }
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    ground();
    box("Wall", Vec3(0.0f, 1.5f, 3.0f), Vec3(20.0f, 3.0f, 1.0f));  // its face at z = 2.5
    GameObject* p = character(Vec3(0.0f, 0.1f, 0.0f));
    frames(10);
    walker->velocity = Vec3(2.0f, 0.0f, 2.0f);
    frames(60);
    Vec3 at = p->transform().position();
    EXPECT_NEAR(at.z, 2.0f, 0.05f);  // stopped a radius (and a skin) short of the face
    EXPECT_GT(at.x, 1.9f);           // kept its full speed along the wall
    EXPECT_TRUE(any(walker->last, CollisionFlags::Sides));
    EXPECT_TRUE(p->getComponent<CharacterController>()->isGrounded());
}

TEST_F(CharacterControllerTest, PassesThroughTriggersAndHearsThem) {
    ground();
    GameObject* zone = box("Zone", Vec3(2.0f, 1.0f, 0.0f), Vec3(1.0f, 2.0f, 4.0f), 0, true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* p = character(Vec3(0.0f, 0.1f, 0.0f));
    auto* playerLog = p->addComponent<ContactLog>();
    frames(10);
    walker->velocity = Vec3(2.0f, 0.0f, 0.0f);
    frames(120);
    EXPECT_GT(p->transform().position().x, 3.9f);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter Player", "Exit Player"}));
    EXPECT_EQ(playerLog->lines, (std::vector<std::string>{"Enter Zone", "Exit Zone"}));
}

TEST_F(CharacterControllerTest, IgnoredLayersAndDynamicBodiesDoNotBlockIt) {
    ground();
    Physics::ignoreLayerCollision(0, 13);
    box("Ghost wall", Vec3(2.0f, 1.5f, 0.0f), Vec3(1.0f, 3.0f, 4.0f), 13);
    GameObject* p = character(Vec3(0.0f, 0.1f, 0.0f));
    frames(10);
    walker->velocity = Vec3(2.0f, 0.0f, 0.0f);
    frames(120);
    EXPECT_GT(p->transform().position().x, 3.9f);

    // A kinematic wall does block it.
    GameObject* gate = box("Gate", Vec3(6.0f, 1.5f, 0.0f), Vec3(1.0f, 3.0f, 4.0f));
    gate->addComponent<Rigidbody>()->setKinematic(true);
    frames(120);
    EXPECT_NEAR(p->transform().position().x, 5.0f, 0.05f);
}

TEST_F(CharacterControllerTest, HitsItsHeadOnACeiling) {
    ground();
    box("Ceiling", Vec3(0.0f, 3.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));  // its underside at y = 3
    GameObject* p = character(Vec3(0.0f, 0.1f, 0.0f));
    auto* cc = p->getComponent<CharacterController>();
    frames(10);
    walker->setEnabled(false);
    frames(1);
    CollisionFlags jump = cc->move(Vec3(0.0f, 0.5f, 0.0f));  // 0.98 m of room above the head
    EXPECT_FALSE(any(jump, CollisionFlags::Above));
    jump = cc->move(Vec3(0.0f, 0.8f, 0.0f));
    EXPECT_TRUE(any(jump, CollisionFlags::Above));
    EXPECT_NEAR(p->transform().position().y + 2.0f, 3.0f - cc->skinWidth(), 1e-3f);
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, DynamicBodiesLandOnIt) {
    ground();
    GameObject* p = character(Vec3(0.0f, 0.1f, 0.0f));
    auto* playerLog = p->addComponent<ContactLog>();
    GameObject* crate = box("Crate", Vec3(0.0f, 4.0f, 0.0f), Vec3(0.6f));
    crate->addComponent<Rigidbody>();
    seconds(2.0f);
    EXPECT_NEAR(crate->transform().position().y, 2.0f + 0.3f + cc(p)->skinWidth(), 0.05f);  // on its head
    EXPECT_EQ(playerLog->lines, (std::vector<std::string>{"Collision Crate"}));
}

TEST_F(CharacterControllerTest, QueriesHitItAndDisablingTakesItOut) {
    ground();
    GameObject* p = character(Vec3(0.0f, 0.1f, 5.0f));
    auto* cc = p->getComponent<CharacterController>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0.0f, 1.0f, 0.0f), math::kForward, hit, 20.0f));
    EXPECT_EQ(hit.collider, cc);
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);  // Bullet's ray against a capsule is this precise

    cc->setEnabled(false);
    EXPECT_FALSE(Physics::raycast(Vec3(0.0f, 1.0f, 0.0f), math::kForward, 20.0f, 1));
    EXPECT_EQ(cc->move(Vec3(1.0f, 0.0f, 0.0f)), CollisionFlags::None);
    EXPECT_NEAR(p->transform().position().x, 0.0f, 1e-6f);
    // Moved freely while disabled (even into the ground), it takes up the new place when enabled.
    p->transform().setPosition(Vec3(3.0f, -0.5f, 0.0f));
    cc->setEnabled(true);
    ASSERT_TRUE(Physics::raycast(Vec3(3.0f, 1.0f, -5.0f), math::kForward, hit, 20.0f));
    EXPECT_EQ(hit.collider, cc);
    frames(10);
    EXPECT_NEAR(p->transform().position().y, cc->skinWidth(), 0.02f);  // pushed back out of the ground
}

}  // namespace
}  // namespace kestrel::engine::physicstest
