#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <array>
#include <cmath>

namespace kestrel::engine::physicstest {
namespace {

constexpr float kBoneLength = 0.5f;

/// Three 0.5 m boxes end to end along +X, each a child of the one before and each with its own
/// body, joined at the children's roots: a limb as a bot carries it while alive (kinematic
/// trigger bodies that follow the transforms).
struct Chain {
    std::array<GameObject*, 3> bones{};
    std::array<CharacterJoint*, 2> joints{};  // on bones 1 and 2

    Rigidbody* body(std::size_t i) const { return bones[i]->getComponent<Rigidbody>(); }
    Transform& at(std::size_t i) const { return bones[i]->transform(); }

    /// How far each joint's two ends have come apart, the largest of the two.
    float worstGap() const {
        float worst = 0.0f;
        for (std::size_t i = 1; i < 3; ++i) {
            Vec3 childEnd = at(i).position();
            Vec3 parentEnd = at(i - 1).transformPoint(Vec3(kBoneLength, 0.0f, 0.0f));
            worst = std::max(worst, math::distance(childEnd, parentEnd));
        }
        return worst;
    }
    /// What game code does when the bot dies, and when it is reused.
    void setRagdoll(bool on) const {
        for (GameObject* g : bones) {
            g->getComponent<Rigidbody>()->setKinematic(!on);
            g->getComponent<Rigidbody>()->setUseGravity(on);
            g->getComponent<Collider>()->setTrigger(!on);
        }
    }
};

class CharacterJointTest : public PhysicsFixture {
  protected:
    /// bodiesChildFirst registers the children's bodies before their parents'.
    Chain chain(const Vec3& start, bool bodiesChildFirst = false) {
        Chain c;
        Transform* parent = nullptr;
        for (std::size_t i = 0; i < 3; ++i) {
            Vec3 at = i == 0 ? start : Vec3(kBoneLength, 0.0f, 0.0f);
            c.bones[i] = object("Bone" + std::to_string(i), at, 0, parent);
            auto* box = c.bones[i]->addComponent<BoxCollider>(Vec3(kBoneLength, 0.2f, 0.2f));
            box->setCenter(Vec3(0.5f * kBoneLength, 0.0f, 0.0f));
            box->setTrigger(true);
            parent = &c.bones[i]->transform();
        }
        for (std::size_t k = 0; k < 3; ++k) {
            std::size_t i = bodiesChildFirst ? 2 - k : k;
            auto* rb = c.bones[i]->addComponent<Rigidbody>();
            rb->setCenterOfMass(Vec3(0.5f * kBoneLength, 0.0f, 0.0f));
            rb->setKinematic(true);
            rb->setUseGravity(false);
        }
        for (std::size_t i = 1; i < 3; ++i) {
            c.joints[i - 1] = c.bones[i]->addComponent<CharacterJoint>();
            c.joints[i - 1]->setConnectedBody(c.body(i - 1));
        }
        return c;
    }
    int constraints() { return engine().physics().constraintCount(); }
};

/// Twist of child about its +X relative to parent, degrees (both start unturned).
float twistDegrees(const Transform& parent, const Transform& child) {
    Quat q = math::inverse(parent.rotation()) * child.rotation();
    if (q.w < 0.0f) q = -q;
    return 2.0f * std::atan2(q.x, q.w) * math::kRad2Deg;
}

TEST_F(CharacterJointTest, AKinematicChainTurnedDynamicFallsAsOnePieceAndRests) {
    ground();
    // The bodies' order must not matter: children written before their parents would be
    // carried off their poses.
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "children's bodies first" : "parents' bodies first");
        Chain c = chain(Vec3(-0.75f, 3.0f, childFirst ? 5.0f : 0.0f), childFirst);
        // Alive: the transforms lead, nothing is simulated, the joints cost the step nothing.
        frames(10);
        EXPECT_EQ(constraints(), childFirst ? 2 : 0);  // the first chain lies dead by now
        EXPECT_FALSE(c.joints[0]->isLinked());
        EXPECT_TRUE(
            math::approxEqual(c.at(2).position(), Vec3(0.25f, 3.0f, childFirst ? 5.0f : 0.0f), 1e-5f));

        // Dead: one end is pushed so that the chain lands crooked and the joints have work to do.
        c.setRagdoll(true);
        c.body(0)->setAngularVelocity(Vec3(0.0f, 0.0f, 4.0f));
        c.body(2)->setVelocity(Vec3(0.0f, 2.0f, 1.5f));
        frames(1);
        EXPECT_EQ(constraints(), childFirst ? 4 : 2);
        EXPECT_TRUE(c.joints[0]->isLinked() && c.joints[1]->isLinked());
        // A landing at 7 m/s opens the joints for a few steps; they close again.
        float worst = 0.0f;
        for (int i = 0; i < 180; ++i) {
            frames(1);
            worst = std::max(worst, c.worstGap());
        }
        EXPECT_LT(worst, 0.1f);
        EXPECT_LT(c.worstGap(), 0.002f);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(c.at(i).position().y, 0.1f, 0.01f);  // on the ground, box half-height 0.1
            EXPECT_LT(math::length(c.body(i)->velocity()), 0.05f);
        }
    }
}

TEST_F(CharacterJointTest, AConstraintExistsOnlyWhileBothBodiesAreInTheWorldAndOneIsDynamic) {
    struct Row {
        const char* name;
        bool parentKinematic, childKinematic;
        bool parentEnabled, childEnabled, jointEnabled;
        bool parentConnected;
        int expected;
    };
    const Row rows[] = {
        {"both kinematic", true, true, true, true, true, true, 0},
        {"child dynamic", true, false, true, true, true, true, 1},
        {"parent dynamic", false, true, true, true, true, true, 1},
        {"both dynamic", false, false, true, true, true, true, 1},
        {"parent body disabled", false, false, false, true, true, true, 0},
        {"child body disabled", false, false, true, false, true, true, 0},
        {"joint disabled", false, false, true, true, false, true, 0},
        {"no connected body", false, false, true, true, true, false, 0},
    };
    GameObject* parent = box("Parent", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.5f));
    GameObject* child = box("Child", Vec3(0.5f, 5.0f, 0.0f), Vec3(0.5f));
    auto* pb = parent->addComponent<Rigidbody>();
    auto* cb = child->addComponent<Rigidbody>();
    pb->setUseGravity(false);
    cb->setUseGravity(false);
    auto* joint = child->addComponent<CharacterJoint>();
    joint->setAnchor(Vec3(-0.25f, 0.0f, 0.0f));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        pb->setKinematic(r.parentKinematic);
        cb->setKinematic(r.childKinematic);
        pb->setEnabled(r.parentEnabled);
        cb->setEnabled(r.childEnabled);
        joint->setEnabled(r.jointEnabled);
        joint->setConnectedBody(r.parentConnected ? pb : nullptr);
        frames(2);
        EXPECT_EQ(constraints(), r.expected);
        EXPECT_EQ(joint->isLinked(), r.expected == 1);
    }
    // And back: every switch undone links it again.
    pb->setEnabled(true);
    cb->setEnabled(true);
    joint->setEnabled(true);
    joint->setConnectedBody(pb);
    frames(1);
    EXPECT_EQ(constraints(), 1);
}

TEST_F(CharacterJointTest, AKinematicBoneOfTriggersHoldsADynamicOneAndCarriesIt) {
    // The upper bone still animated (kinematic, its collider a trigger), the lower one limp.
    // (Not its child here: a transform moved by code carries its children, dynamic or not.)
    GameObject* upper = box("Upper", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.2f, 0.5f, 0.2f), 0, true);
    upper->getComponent<BoxCollider>()->setCenter(Vec3(0.0f, -0.25f, 0.0f));
    auto* ub = upper->addComponent<Rigidbody>();
    ub->setKinematic(true);
    GameObject* lower = box("Lower", Vec3(0.0f, 4.5f, 0.0f), Vec3(0.2f, 0.5f, 0.2f));
    lower->getComponent<BoxCollider>()->setCenter(Vec3(0.0f, -0.25f, 0.0f));
    auto* lb = lower->addComponent<Rigidbody>();
    lb->setCenterOfMass(Vec3(0.0f, -0.25f, 0.0f));
    auto* joint = lower->addComponent<CharacterJoint>();
    joint->setAxis(Vec3(0.0f, -1.0f, 0.0f));
    joint->setConnectedBody(ub);
    for (int i = 0; i < 60; ++i) {
        upper->transform().translate(Vec3(0.02f, 0.0f, 0.0f), Space::World);  // 1 m/s
        frames(1);
    }
    EXPECT_EQ(constraints(), 1);
    Vec3 knee = upper->transform().transformPoint(Vec3(0.0f, -0.5f, 0.0f));
    EXPECT_LT(math::distance(lower->transform().position(), knee), 0.03f);
    EXPECT_GT(lower->transform().position().x, 0.6f);  // carried along
}

TEST_F(CharacterJointTest, SwingStopsAtTheLimitAboutEachAxisMeasuredFromTheRestPose) {
    // A kinematic parent holds a child out along +X; gravity swings the child down about Z.
    struct Row {
        const char* name;
        Vec3 swingAxis;
        float poseDegrees;  // how far the child is bent down when it goes dynamic
        float expected;     // where it comes to rest, degrees below horizontal
    };
    const Row rows[] = {
        {"swing 1 about the swing axis", Vec3(0.0f, 0.0f, 1.0f), 0.0f, 30.0f},
        {"swing 2 about the third axis", Vec3(0.0f, 1.0f, 0.0f), 0.0f, 60.0f},
        {"posed past the limit", Vec3(0.0f, 0.0f, 1.0f), 80.0f, 30.0f},
    };
    float x = 0.0f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        x += 10.0f;
        GameObject* parent = box("Parent", Vec3(x, 5.0f, 0.0f), Vec3(0.4f));
        parent->addComponent<Rigidbody>()->setKinematic(true);
        GameObject* child = object("Child", Vec3(0.2f, 0.0f, 0.0f), 0, &parent->transform());
        child->addComponent<BoxCollider>(Vec3(0.6f, 0.1f, 0.1f))->setCenter(Vec3(0.3f, 0.0f, 0.0f));
        auto* body = child->addComponent<Rigidbody>();
        body->setKinematic(true);
        body->setCenterOfMass(Vec3(0.3f, 0.0f, 0.0f));
        auto* joint = child->addComponent<CharacterJoint>();
        joint->setSwingAxis(r.swingAxis);
        joint->setSwingLimits(30.0f, 60.0f);
        joint->setConnectedBody(parent->getComponent<Rigidbody>());  // the rest pose: straight out
        child->transform().setLocalRotation(math::angleAxis(-r.poseDegrees, Vec3(0.0f, 0.0f, 1.0f)));
        frames(2);
        body->setKinematic(false);
        seconds(3.0f);
        Vec3 along = child->transform().right();
        float below = std::asin(std::clamp(-along.y, -1.0f, 1.0f)) * math::kRad2Deg;
        EXPECT_NEAR(below, r.expected, 4.0f);
        EXPECT_LT(math::distance(child->transform().position(),
                                 parent->transform().transformPoint(Vec3(0.2f, 0, 0))),
                  0.01f);
    }
}

/// Turns its body about its own +X with a steady torque, every physics step.
class Twister : public Component {
  public:
    void FixedUpdate() override {
        if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->addTorque(transform().right() * torque);
    }
    float torque = 0.0f;
};

TEST_F(CharacterJointTest, TwistStopsAtTheLowAndHighLimits) {
    struct Row {
        float torque;
        float expected;
    };
    const Row rows[] = {{2.0f, 70.0f}, {-2.0f, -20.0f}};
    float x = 0.0f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.torque);
        x += 10.0f;
        GameObject* parent = box("Parent", Vec3(x, 5.0f, 0.0f), Vec3(0.4f));
        parent->addComponent<Rigidbody>()->setKinematic(true);
        GameObject* child = box("Child", Vec3(x + 0.5f, 5.0f, 0.0f), Vec3(0.6f, 0.2f, 0.2f));
        auto* body = child->addComponent<Rigidbody>();
        body->setUseGravity(false);
        auto* joint = child->addComponent<CharacterJoint>();
        joint->setAnchor(Vec3(-0.3f, 0.0f, 0.0f));
        joint->setTwistLimits(-20.0f, 70.0f);
        joint->setConnectedBody(parent->getComponent<Rigidbody>());
        child->addComponent<Twister>()->torque = r.torque;
        seconds(3.0f);
        EXPECT_NEAR(twistDegrees(parent->transform(), child->transform()), r.expected, 4.0f);
        // Twisting never bends it off its axis.
        EXPECT_GT(math::dot(child->transform().right(), Vec3(1.0f, 0.0f, 0.0f)), 0.99f);
    }
}

TEST_F(CharacterJointTest, KinematicAgainTheBodiesStopDeadAndTheTransformsLeadAgain) {
    ground();
    Chain c = chain(Vec3(-0.75f, 3.0f, 0.0f));
    frames(2);
    c.setRagdoll(true);
    c.body(2)->setVelocity(Vec3(0.0f, 0.0f, 3.0f));
    seconds(0.4f);  // mid-fall, moving and turning
    ASSERT_GT(math::length(c.body(0)->velocity()), 1.0f);

    c.setRagdoll(false);
    frames(1);
    EXPECT_EQ(constraints(), 0);
    std::array<Vec3, 3> held{};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.body(i)->velocity(), Vec3(0.0f));
        EXPECT_EQ(c.body(i)->angularVelocity(), Vec3(0.0f));
        held[i] = c.at(i).position();
    }
    seconds(1.0f);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(c.at(i).position(), held[i]) << i;

    // The animation poses the bones again: what it writes stays, and queries find them there.
    // The middle bone turns up by 30 degrees, the last one turns back level.
    c.at(0).setPositionAndRotation(Vec3(10.0f, 1.5f, 0.0f), math::kIdentity);
    c.at(1).setLocalPosition(Vec3(kBoneLength, 0.0f, 0.0f));
    c.at(1).setLocalRotation(math::angleAxis(30.0f, Vec3(0.0f, 0.0f, 1.0f)));
    c.at(2).setLocalPosition(Vec3(kBoneLength, 0.0f, 0.0f));
    c.at(2).setLocalRotation(math::angleAxis(-30.0f, Vec3(0.0f, 0.0f, 1.0f)));
    frames(30);
    const Vec3 lastRoot(10.5f + kBoneLength * std::cos(math::kDeg2Rad * 30.0f), 1.75f, 0.0f);
    EXPECT_TRUE(math::approxEqual(c.at(2).position(), lastRoot, 1e-5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(lastRoot + Vec3(0.25f, 2.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 5.0f));
    EXPECT_EQ(hit.gameObject(), c.bones[2]);
    EXPECT_NEAR(hit.point.y, lastRoot.y + 0.1f, 1e-3f);

    // Dead again: the joints start fresh, with nothing left of the last fall.
    c.setRagdoll(true);
    frames(1);
    EXPECT_EQ(constraints(), 2);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(math::length(c.body(i)->velocity()), 0.5f) << i;
    float worst = 0.0f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        worst = std::max(worst, c.worstGap());
    }
    EXPECT_LT(worst, 0.03f);
}

TEST_F(CharacterJointTest, LinkedBodiesDoNotCollideWithEachOther) {
    // Two overlapping boxes, joined where they overlap: contact would push them apart.
    GameObject* a = box("A", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.6f));
    GameObject* b = box("B", Vec3(0.4f, 5.0f, 0.0f), Vec3(0.6f));
    a->addComponent<Rigidbody>()->setUseGravity(false);
    b->addComponent<Rigidbody>()->setUseGravity(false);
    auto* log = a->addComponent<ContactLog>();
    auto* joint = b->addComponent<CharacterJoint>();
    joint->setAnchor(Vec3(-0.2f, 0.0f, 0.0f));
    joint->setConnectedBody(a->getComponent<Rigidbody>());
    seconds(1.0f);
    EXPECT_EQ(log->count("Collision B"), 0u);
    EXPECT_TRUE(math::approxEqual(a->transform().position(), Vec3(0.0f, 5.0f, 0.0f), 1e-4f));
    EXPECT_TRUE(math::approxEqual(b->transform().position(), Vec3(0.4f, 5.0f, 0.0f), 1e-4f));

    // Without the joint they do collide.
    joint->setEnabled(false);
    a->getComponent<Rigidbody>()->wakeUp();
    frames(2);
    EXPECT_EQ(log->count("Collision B"), 1u);
}

TEST_F(CharacterJointTest, JoinedBonesOfTriggersNeverMeetEvenWhileTheJointRests) {
    // A live bot's bones: kinematic trigger bodies that overlap where they join. The joint is
    // not linked (both kinematic), yet they hear nothing of each other; a third bone does.
    auto bone = [&](const char* name, float x) {
        GameObject* g = box(name, Vec3(x, 2.0f, 0.0f), Vec3(0.6f, 0.2f, 0.2f), 0, true);
        g->addComponent<Rigidbody>()->setKinematic(true);
        return g;
    };
    GameObject* upper = bone("Upper", 0.0f);
    GameObject* lower = bone("Lower", 0.5f);
    GameObject* other = bone("Other", -0.5f);
    auto* log = upper->addComponent<ContactLog>();
    auto* joint = lower->addComponent<CharacterJoint>();
    joint->setConnectedBody(upper->getComponent<Rigidbody>());
    frames(3);
    EXPECT_EQ(constraints(), 0);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Enter Other"}));
    // Without the joint they are two overlapping triggers like any other.
    GameObject::destroy(joint);
    frames(3);
    EXPECT_EQ(log->count("Enter Lower"), 1u);
    (void)other;
}

TEST_F(CharacterJointTest, DestroyingOrDisablingAnyPartInAnyOrderIsSafe) {
    enum class Act {
        DestroyJoint,
        DestroyChildBody,
        DestroyParentBody,
        DestroyChild,
        DestroyParent,
        DeactivateParent,
        DisableChildBody
    };
    struct Row {
        const char* name;
        std::array<Act, 2> acts;  // one after the other, a frame apart
    };
    const Row rows[] = {
        {"joint, then parent body", {Act::DestroyJoint, Act::DestroyParentBody}},
        {"child body, then joint", {Act::DestroyChildBody, Act::DestroyJoint}},
        {"parent body, then child object", {Act::DestroyParentBody, Act::DestroyChild}},
        {"child object, then parent object", {Act::DestroyChild, Act::DestroyParent}},
        {"parent object with its subtree", {Act::DestroyParent, Act::DestroyParent}},
        {"parent inactive, then child body disabled", {Act::DeactivateParent, Act::DisableChildBody}},
        {"child body disabled, then parent object", {Act::DisableChildBody, Act::DestroyParent}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ground();
        Chain c = chain(Vec3(0.0f, 2.0f, 0.0f));
        c.setRagdoll(true);
        frames(3);
        ASSERT_EQ(constraints(), 2);
        Ref<GameObject> root(c.bones[0]), child(c.bones[1]);
        Ref<CharacterJoint> joint(c.joints[0]);
        for (Act act : r.acts) {
            switch (act) {
                case Act::DestroyJoint:
                    if (joint) GameObject::destroy(joint.get());
                    break;
                case Act::DestroyChildBody:
                    if (child) GameObject::destroy(child->getComponent<Rigidbody>());
                    break;
                case Act::DestroyParentBody:
                    if (root) GameObject::destroy(root->getComponent<Rigidbody>());
                    break;
                case Act::DestroyChild:
                    if (child) GameObject::destroy(child.get());
                    break;
                case Act::DestroyParent:
                    if (root) GameObject::destroy(root.get());
                    break;
                case Act::DeactivateParent:
                    if (root) root->setActive(false);
                    break;
                case Act::DisableChildBody:
                    if (child) child->getComponent<Rigidbody>()->setEnabled(false);
                    break;
            }
            frames(3);
            // Joint 0 (bone 1 to bone 0) is gone in every row; joint 1 may remain.
            EXPECT_LE(constraints(), 1);
            EXPECT_FALSE(joint && joint->isLinked());
        }
        for (GameObject* g : engine().activeScene().rootObjects()) GameObject::destroy(g);
        frames(2);
        EXPECT_EQ(constraints(), 0);
    }
}

}  // namespace
}  // namespace kestrel::engine::physicstest
