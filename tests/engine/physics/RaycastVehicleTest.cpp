#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <array>
#include <cmath>

namespace kestrel::engine::physicstest {
namespace {

constexpr float kMass = 1000.0f;
constexpr float kStiffness = 30.0f;
constexpr float kRadius = 0.35f;
constexpr float kRest = 0.35f;
constexpr float kMountY = -0.1f;
constexpr int kCartLayer = 10;

class RaycastVehicleTest : public PhysicsFixture {
  protected:
    /// A cart: a 1.8 x 0.5 x 4 m box of 1000 kg with its centre of mass low, on four wheels at
    /// its corners (0 front left, 1 front right, 2 rear left, 3 rear right).
    RaycastVehicle* cart(const Vec3& at) {
        GameObject* g = box("Cart", at, Vec3(1.8f, 0.5f, 4.0f), kCartLayer);
        auto* rb = g->addComponent<Rigidbody>();
        rb->setMass(kMass);
        rb->setCenterOfMass(Vec3(0.0f, -0.2f, 0.0f));
        auto* v = g->addComponent<RaycastVehicle>();
        for (float z : {1.3f, -1.3f}) {
            for (float x : {-0.8f, 0.8f}) {
                WheelSettings w;
                w.mount = Vec3(x, kMountY, z);
                w.radius = kRadius;
                w.restLength = kRest;
                w.stiffness = kStiffness;
                v->addWheel(w);
            }
        }
        return v;
    }
    Rigidbody& body(RaycastVehicle* v) { return *v->gameObject().getComponent<Rigidbody>(); }
    /// Where the cart's origin rests on flat ground at y = ground: wheels touching it, springs
    /// shortened by the weight on each.
    static float restHeight(float ground) {
        const float sag = 9.81f / (4.0f * kStiffness);
        return ground + kRadius + (kRest - sag) - kMountY;
    }
    /// Heading in degrees, positive towards +X.
    static float yaw(const Transform& t) {
        Vec3 f = t.forward();
        return std::atan2(f.x, f.z) * math::kRad2Deg;
    }
    void drive(RaycastVehicle* v, float force) {
        for (int i = 2; i < 4; ++i) v->setDriveForce(i, force);
    }
    void steer(RaycastVehicle* v, float degrees) {
        for (int i = 0; i < 2; ++i) v->setSteering(i, degrees);
    }
    void brake(RaycastVehicle* v, float force) {
        for (int i = 0; i < 4; ++i) v->setBrakeForce(i, force);
    }
};

TEST_F(RaycastVehicleTest, ACartSettlesOnItsSpringsWithEveryWheelOnTheGround) {
    GameObject* floor = ground();
    RaycastVehicle* v = cart(Vec3(0.0f, 1.5f, 0.0f));
    seconds(3.0f);
    ASSERT_TRUE(v->isLinked());
    EXPECT_NEAR(v->transform().position().y, restHeight(0.0f), 0.02f);
    EXPECT_LT(math::length(body(v).velocity()), 0.01f);
    float load = 0.0f;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const WheelState& w = v->wheel(i);
        EXPECT_TRUE(w.grounded);
        EXPECT_EQ(w.ground.get(), floor->getComponent<Collider>());
        EXPECT_NEAR(w.contactPoint.y, 0.0f, 1e-3f);
        EXPECT_NEAR(w.position.y, kRadius, 0.02f);
        load += w.load;
    }
    EXPECT_NEAR(load, kMass * 9.81f, 0.02f * kMass * 9.81f);
}

TEST_F(RaycastVehicleTest, WheelsStandOnlyOnSolidCollidersOfTheirLayersAndNeverOnTheirOwnBody) {
    enum class Under { Slab, Floor, Nothing };
    struct Row {
        const char* what;
        int layer;
        bool trigger;
        bool ignoredByMatrix;  // the cart's layer does not collide with the slab's
        bool outOfMask;        // the wheels' mask leaves the slab's layer out
        bool own;              // the slab is part of the cart, just under the wheels' mounts
        Under under;
    };
    const Row rows[] = {
        {"a solid slab", 0, false, false, false, false, Under::Slab},
        {"a trigger: through it to the floor", 0, true, false, false, false, Under::Floor},
        {"a layer the cart's layer ignores: through it", 8, false, true, false, false, Under::Floor},
        // The body lands on the slab, and the rays pass through it, too short for the floor.
        {"a layer outside the wheels' mask", 3, false, false, true, false, Under::Nothing},
        {"a plate of the cart's own", kCartLayer, false, false, false, true, Under::Floor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();  // a fresh engine for each case
        SetUp();
        GameObject* floor = ground();
        RaycastVehicle* v = cart(Vec3(0.0f, 3.0f, 0.0f));
        GameObject* slab =
            row.own ? box("Slab", Vec3(0.0f, -0.4f, 0.0f), Vec3(1.6f, 0.1f, 3.8f), row.layer, false,
                          &v->transform())
                    : box("Slab", Vec3(0.0f, 0.5f, 0.0f), Vec3(3.0f, 1.0f, 5.0f), row.layer, row.trigger);
        if (row.ignoredByMatrix) Physics::ignoreLayerCollision(row.layer, kCartLayer);
        if (row.outOfMask) v->wheelLayerMask &= ~(1 << row.layer);
        seconds(2.0f);
        const Collider* expected = row.under == Under::Slab    ? slab->getComponent<Collider>()
                                   : row.under == Under::Floor ? floor->getComponent<Collider>()
                                                               : nullptr;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v->wheel(i).ground.get(), expected) << "wheel " << i;
            EXPECT_EQ(v->wheel(i).grounded, expected != nullptr) << "wheel " << i;
        }
    }
}

TEST_F(RaycastVehicleTest, WheelsStandOnTheTerrain) {
    std::vector<float> heights(std::size_t(33 * 33), 2.0f);
    GameObject* terrain = object("Terrain", Vec3(-64.0f, -1.0f, -64.0f));
    auto* field = terrain->addComponent<TerrainCollider>(33, 33, 4.0f, heights);
    RaycastVehicle* v = cart(Vec3(0.0f, 3.0f, 0.0f));
    seconds(3.0f);
    ASSERT_EQ(v->groundedWheels(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v->wheel(i).ground.get(), field) << "wheel " << i;
    EXPECT_NEAR(v->transform().position().y, restHeight(1.0f), 0.02f);
}

TEST_F(RaycastVehicleTest, DriveSteeringAndBrakesMoveTheCartAsTheyShould) {
    ground();
    RaycastVehicle* v = cart(Vec3(0.0f, restHeight(0.0f), 0.0f));
    seconds(1.0f);
    // Rear-wheel drive pushes it along +Z.
    drive(v, 2000.0f);
    seconds(2.0f);
    Vec3 velocity = body(v).velocity();
    EXPECT_GT(velocity.z, 6.0f);
    EXPECT_LT(std::abs(velocity.x), 0.1f);
    EXPECT_GT(v->wheel(2).spin + v->wheel(0).spin, 0.0f);
    // Positive steering turns it right: the heading grows.
    steer(v, 15.0f);
    seconds(1.0f);
    EXPECT_GT(yaw(v->transform()), 20.0f);
    EXPECT_NEAR(v->wheel(0).steering, 15.0f, 1e-6f);
    // Brakes stop it and then hold it.
    steer(v, 0.0f);
    drive(v, 0.0f);
    brake(v, 6000.0f);
    seconds(3.0f);
    EXPECT_LT(math::length(body(v).velocity()), 0.05f);
    // A negative drive force backs it up.
    brake(v, 0.0f);
    drive(v, -2000.0f);
    seconds(1.0f);
    EXPECT_LT(math::dot(body(v).velocity(), v->transform().forward()), -2.0f);
}

TEST_F(RaycastVehicleTest, TheWheelsActOnlyWhileTheBodyIsInTheWorldAndDynamic) {
    ground();
    RaycastVehicle* v = cart(Vec3(0.0f, restHeight(0.0f), 0.0f));
    // Each change counts from the next physics step (two frames make sure one runs).
    frames(2);
    EXPECT_TRUE(v->isLinked());
    body(v).setKinematic(true);
    frames(2);
    EXPECT_FALSE(v->isLinked());
    body(v).setKinematic(false);
    frames(2);
    EXPECT_TRUE(v->isLinked());
    body(v).setEnabled(false);
    frames(2);
    EXPECT_FALSE(v->isLinked());
    body(v).setEnabled(true);
    v->gameObject().setActive(false);
    frames(2);
    EXPECT_FALSE(v->isLinked());
    v->gameObject().setActive(true);
    seconds(1.0f);
    EXPECT_TRUE(v->isLinked());
    EXPECT_EQ(v->groundedWheels(), 4);
    // Gone with its object while driving: the steps after it go on without it.
    drive(v, 3000.0f);
    frames(10);
    GameObject::destroy(&v->gameObject());
    frames(2);
    RaycastVehicle* next = cart(Vec3(0.0f, restHeight(0.0f), 0.0f));
    frames(2);
    EXPECT_TRUE(next->isLinked());
}

/// Leans on its body every physics step, as the side force of a long turn does.
class Leaner : public Component {
  public:
    Vec3 torque{0.0f};
    void FixedUpdate() override { gameObject().getComponent<Rigidbody>()->addTorque(torque); }
};

TEST_F(RaycastVehicleTest, AnAntiRollBarHoldsTheBodyLevelerUnderASteadyLean) {
    float roll[2] = {};
    const float stiffness[2] = {0.0f, 30000.0f};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(stiffness[k]);
        TearDown();  // a fresh engine for each case
        SetUp();
        ground();
        RaycastVehicle* v = cart(Vec3(0.0f, restHeight(0.0f), 0.0f));
        if (stiffness[k] > 0.0f) {
            v->addAntiRollBar(0, 1, stiffness[k]);
            v->addAntiRollBar(2, 3, stiffness[k]);
        }
        v->gameObject().addComponent<Leaner>()->torque = Vec3(0.0f, 0.0f, 2000.0f);
        seconds(3.0f);
        ASSERT_EQ(v->groundedWheels(), 4);
        roll[k] = math::angle(v->transform().up(), math::kUp);
    }
    // The four springs resist with 4 x (0.8 m)^2 x 30 kN/m, about 77 kN m/rad, so 2 kN m leans
    // the cart 1.5 degrees; the two bars add 2 x 2 x 0.8 m x 1.6 m x 30 kN/m, twice as much again.
    EXPECT_NEAR(roll[0], 1.5f, 0.2f);
    EXPECT_NEAR(roll[1], 0.5f, 0.1f);
}

}  // namespace
}  // namespace kestrel::engine::physicstest
