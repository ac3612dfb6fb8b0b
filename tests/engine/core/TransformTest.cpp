/*
 * Builds small object trees and checks how local poses combine into world poses, how world values
 * are turned back into local ones, and how the tree itself is changed and searched. The fixture's
 * make() creates an object under its parent and then writes its local pose, so the numbers in a
 * test are always relative to that parent. Expected values are worked out by hand and compared
 * with a small tolerance. Angles are in degrees, and a yaw of 90 turns +Z onto +X.
 */
#include "engine/core/Transform.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

using coretest::CoreTest;

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    // Returning a result with a message, not a bool, makes a failed check print both vectors. The
    // tolerance absorbs rounding from chained rotations and scales.
    if (math::approxEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult near(const Quat& actual, const Quat& expected) {
    // Compares the angle between the two rotations, so the limit is a hundredth of a degree and
    // not a difference between components.
    float degrees = math::angle(actual, expected);
    if (degrees < 1e-2f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << degrees << " degrees";
}

// The defaults are the identity pose, so a row can leave out trailing members, and {} as the
// angles means no turn.
struct Pose {
    Vec3 position{0.0f};
    Vec3 euler{0.0f};
    Vec3 scale{1.0f};
};

class Transforms : public CoreTest {
protected:
    // The parent is given at creation and the local values are written afterwards, so the pose
    // stays exactly as passed. Without a parent it is the world pose too.
    Transform& make(const std::string& name, const Pose& local, Transform* parent = nullptr) {
        Transform& t = object(name, true, parent)->transform();
        t.setLocalPosition(local.position);
        t.setLocalEulerAngles(local.euler);
        t.setLocalScale(local.scale);
        return t;
    }
};

TEST_F(Transforms, WorldPoseComposesDownTheChain) {
    struct Row {
        const char* name;
        Pose parent;
        Pose child;  // local
        Vec3 position;
        Vec3 forward;
        Vec3 lossyScale;
    };
    // A child's position is scaled, then turned, then moved by its parent. In the row with all
    // three, (0, 0, 1) doubles to (0, 0, 2), a yaw of 90 makes it (2, 0, 0), and the parent's
    // place makes it (3, 0, 0); the two yaws add up to 180, so forward is -Z. Scales multiply per
    // axis: 0.5, 1 and 3 under 2 give 1, 2 and 6. A mirrored x flips the position's sign but
    // leaves this forward alone.
    const Row rows[] = {
        {"moved parent", {{1, 2, 3}}, {{1, 0, 0}}, {2, 2, 3}, {0, 0, 1}, {1, 1, 1}},
        {"turned parent", {{0, 0, 0}, {0, 90, 0}}, {{0, 0, 1}}, {1, 0, 0}, {1, 0, 0}, {1, 1, 1}},
        {"scaled parent", {{0, 0, 0}, {}, {2, 2, 2}}, {{1, 1, 1}, {}, {0.5f, 1, 3}}, {2, 2, 2}, {0, 0, 1}, {1, 2, 6}},
        {"moved, turned and scaled parent",
         {{1, 0, 0}, {0, 90, 0}, {2, 2, 2}},
         {{0, 0, 1}, {0, 90, 0}},
         {3, 0, 0},
         {0, 0, -1},
         {2, 2, 2}},
        {"mirrored parent", {{0, 0, 0}, {}, {-1, 1, 1}}, {{1, 2, 3}}, {-1, 2, 3}, {0, 0, 1}, {-1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Transform& parent = make("parent", row.parent);
        Transform& child = make("child", row.child, &parent);
        EXPECT_TRUE(near(child.position(), row.position));
        EXPECT_TRUE(near(child.forward(), row.forward));
        EXPECT_TRUE(near(child.lossyScale(), row.lossyScale));
        // The child's own origin must map to its world position, which ties transformPoint() to
        // position().
        EXPECT_TRUE(near(child.transformPoint(math::kZero), row.position));
        const Vec3 p(0.3f, -2.0f, 7.0f);
        EXPECT_TRUE(near(child.inverseTransformPoint(child.transformPoint(p)), p));

        // Setting the world pose under the parent lands exactly there.
        const Vec3 target(-4.0f, 5.0f, 6.0f);
        const Quat facing = math::euler(10.0f, 20.0f, 0.0f);
        // The world values have to be undone through the parent's move, turn and scale before they
        // are stored, and each row's parent, the mirrored one included, tests that inverse.
        child.setPositionAndRotation(target, facing);
        EXPECT_TRUE(near(child.position(), target));
        EXPECT_TRUE(near(child.rotation(), facing));
    }
}

TEST_F(Transforms, GrandchildFollowsTheWholeChain) {
    Transform& root = make("root", {{0, 10, 0}});
    // The half turn makes the leaf's local +Z point to world -Z, so the leaf ends at z = 5 - 1 =
    // 4, with the root's height of 10 added.
    Transform& middle = make("middle", {{0, 0, 5}, {0, 180, 0}}, &root);
    Transform& leaf = make("leaf", {{0, 0, 1}}, &middle);
    EXPECT_TRUE(near(leaf.position(), {0, 10, 4}));
    EXPECT_TRUE(near(leaf.forward(), {0, 0, -1}));
    EXPECT_EQ(leaf.root(), &root);
    // The leaf's direct parent is the middle object, so being a child here counts ancestors
    // further up as well.
    EXPECT_TRUE(leaf.isChildOf(root));
    EXPECT_FALSE(root.isChildOf(leaf));
}

TEST_F(Transforms, ChildrenMoveWithTheirParent) {
    Transform& parent = make("parent", {});
    Transform& child = make("child", {{0, 0, 2}}, &parent);
    EXPECT_TRUE(near(child.position(), {0, 0, 2}));  // read once, so later moves must refresh it

    parent.setPosition({10, 0, 0});
    EXPECT_TRUE(near(child.position(), {10, 0, 2}));
    // The child's offset (0, 0, 2) turns into (2, 0, 0), which puts it at x = 10 + 2 = 12. Scaling
    // by 3 below stretches the offset to 6 and puts it at 16, while the local position never
    // changes.
    parent.setRotation(math::euler(0, 90, 0));
    EXPECT_TRUE(near(child.position(), {12, 0, 0}));
    EXPECT_TRUE(near(child.forward(), {1, 0, 0}));
    parent.setLocalScale({3, 3, 3});
    EXPECT_TRUE(near(child.position(), {16, 0, 0}));
    EXPECT_TRUE(near(child.localPosition(), {0, 0, 2}));
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    const Pose childPose{{5, 0, 0}, {0, 45, 0}, {1, 1, 1}};
    const Pose parentPose{{1, 1, 1}, {0, 90, 0}, {2, 2, 2}};
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "keeping the world pose" : "keeping the local pose");
        Transform& parent = make("parent", parentPose);
        Transform& child = make("child", childPose);
        // Taken before the child is reparented, as this pose cannot be read from it afterwards if
        // the call moves it.
        const Vec3 worldBefore = child.position();
        const Quat rotationBefore = child.rotation();

        child.setParent(&parent, keepWorld);
        ASSERT_EQ(child.parent(), &parent);
        if (keepWorld) {
            EXPECT_TRUE(near(child.position(), worldBefore));
            EXPECT_TRUE(near(child.rotation(), rotationBefore));
            // The parent is scaled by 2, so the child's local scale has to become 0.5 for its
            // world size to stay 1.
            EXPECT_TRUE(near(child.lossyScale(), {1, 1, 1}));
        } else {
            EXPECT_TRUE(near(child.localPosition(), childPose.position));
            // With the local pose kept, the child jumps: (5, 0, 0) doubles to (10, 0, 0), turns to
            // (0, 0, -10) and lands at (1, 1, -9).
            EXPECT_TRUE(near(child.position(), parent.transformPoint(childPose.position)));
            EXPECT_TRUE(near(child.lossyScale(), {2, 2, 2}));
        }

        const Vec3 worldUnder = child.position();
        child.setParent(nullptr);  // keeps the world pose by default
        EXPECT_EQ(child.parent(), nullptr);
        EXPECT_TRUE(near(child.position(), worldUnder));
        // Both ends of the link have to change: the child forgets its parent, and the parent's
        // list drops the child.
        EXPECT_TRUE(std::find(parent.children().begin(), parent.children().end(), &child) == parent.children().end());
    }
}

TEST_F(Transforms, ReparentingIntoItsOwnSubtreeIsRefused) {
    Transform& a = make("a", {{1, 0, 0}});
    Transform& b = make("b", {{0, 1, 0}}, &a);
    Transform& c = make("c", {{0, 0, 1}}, &b);
    // Grandchild, child and the object itself would each close a loop in the tree. A refused call
    // must leave every link and world position as it was, so one tree serves all three tries.
    for (Transform* target : {&c, &b, &a}) {
        SCOPED_TRACE(target->gameObject().name());
        a.setParent(target);
        EXPECT_EQ(a.parent(), nullptr);
        EXPECT_EQ(b.parent(), &a);
        EXPECT_EQ(c.parent(), &b);
        EXPECT_TRUE(near(c.position(), {1, 1, 1}));
    }
    c.setParent(&a);  // moving down the tree is fine
    EXPECT_EQ(c.parent(), &a);
    EXPECT_EQ(a.childCount(), 2u);
}

TEST_F(Transforms, FindsChildrenByName) {
    Transform& root = make("root", {});
    Transform& body = make("Body", {}, &root);
    Transform& gun = make("Gun", {}, &root);
    Transform& hand = make("Hand", {}, &body);
    Transform& held = make("Held", {}, &hand);
    // The direct column is for find(), which looks at immediate children only; the deep one is for
    // findDeep(), which goes down the whole subtree. Null means not found.
    struct Row {
        const char* name;
        Transform* direct;
        Transform* deep;
    };
    const Row rows[] = {
        {"Body", &body, &body},        {"Gun", &gun, &gun},        {"Hand", nullptr, &hand},
        {"Held", nullptr, &held},      {"root", nullptr, nullptr},  // the object itself is not its own child
        {"Missing", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(root.find(row.name), row.direct);
        EXPECT_EQ(root.findDeep(row.name), row.deep);
    }
    EXPECT_EQ(root.childCount(), 2u);
    EXPECT_EQ(root.child(1), &gun);
    // There are two children, so 2 is the first index out of range, and it gives null.
    EXPECT_EQ(root.child(2), nullptr);
}

TEST_F(Transforms, HierarchyOrderIsTheOrderOfTheFinds) {
    Transform& first = make("First", {});
    Transform& a = make("A", {}, &first);
    Transform& b = make("B", {}, &first);
    Transform& deep = make("Deep", {}, &a);
    Transform& second = make("Second", {});
    // Behaves like a strict less-than, so an object does not precede itself.
    auto before = [](const Transform& x, const Transform& y) {
        return GameObject::precedesInHierarchy(x.gameObject(), y.gameObject());
    };
    EXPECT_TRUE(before(first, second));
    EXPECT_TRUE(before(first, a));   // a parent precedes its children
    EXPECT_TRUE(before(deep, b));    // all of an earlier sibling's subtree comes first
    EXPECT_TRUE(before(b, second));  // an earlier root's subtree precedes a later root
    EXPECT_FALSE(before(a, a));
    // Moves "B" ahead of its sibling together with its place in the order, which goes from First,
    // A, Deep, B, Second to First, B, A, Deep, Second.
    b.setSiblingIndex(0);
    EXPECT_TRUE(before(b, deep));
    EXPECT_FALSE(before(a, b));
}

TEST_F(Transforms, NegativeScaleMirrorsChildren) {
    Transform& mirror = make("mirror", {{0, 0, 0}, {}, {-1, 1, 1}});
    Transform& child = make("child", {{2, 0, 1}}, &mirror);
    EXPECT_TRUE(near(child.position(), {-2, 0, 1}));
    EXPECT_TRUE(near(mirror.localScale(), {-1, 1, 1}));

    // Setting a world x of 3 under a scale of -1 must store a local x of -3.
    child.setPosition({3, 4, 5});
    EXPECT_TRUE(near(child.localPosition(), {-3, 4, 5}));
    EXPECT_TRUE(near(child.position(), {3, 4, 5}));

    // An object joining the mirrored parent keeps its size and place.
    Transform& other = make("other", {{1, 2, 3}});
    // The world pose is kept by default, so the parent's mirroring has to be cancelled by a local
    // x scale of -1.
    other.setParent(&mirror);
    EXPECT_TRUE(near(other.position(), {1, 2, 3}));
    EXPECT_TRUE(near(other.lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(near(other.localScale(), {-1, 1, 1}));
}

}  // namespace
}  // namespace kestrel::engine
