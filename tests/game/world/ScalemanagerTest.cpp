/*
 * Checks a tool that, when its flag is set, gives its object's direct children a uniform scale on
 * the next frame and clears the flag. Frames without the flag must change nothing.
 */
#include "game/world/Scalemanager.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class ScalemanagerTest : public testing::GameTest {};

TEST_F(ScalemanagerTest, ScalesEveryDirectChildOnceWhenAsked) {
    GameObject* root = GameObject::create("Trees");
    auto* tool = root->addComponent<Scalemanager>();
    EXPECT_FLOAT_EQ(tool->Scalevalue, 25.0f);
    GameObject* a = GameObject::create("A", &root->transform());
    GameObject* b = GameObject::create("B", &root->transform());
    b->setActive(false);  // hidden children are scaled too
    GameObject* leaf = GameObject::create("Leaf", &a->transform());

    frames(2);
    EXPECT_EQ(a->transform().localScale(), Vec3(1.0f));

    tool->Scalenow = true;
    frames(1);
    EXPECT_FALSE(tool->Scalenow);
    for (GameObject* child : {a, b}) {
        SCOPED_TRACE(child->name());
        EXPECT_EQ(child->transform().localScale(), Vec3(25.0f));
    }
    // A local scale is relative to the parent, so the leaf already grows with A; scaling it as
    // well would make it 25 x 25 = 625 times its size.
    EXPECT_EQ(leaf->transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(root->transform().localScale(), Vec3(1.0f));

    // Until asked again, scales set by hand stay.
    a->transform().setLocalScale(Vec3(3.0f));
    frames(1);
    EXPECT_EQ(a->transform().localScale(), Vec3(3.0f));
    tool->Scalevalue = 2.0f;
    tool->Scalenow = true;
    frames(1);
    // The result is 2 and not 3 x 2 = 6: the value replaces the current scale instead of
    // multiplying it.
    EXPECT_EQ(a->transform().localScale(), Vec3(2.0f));
}

}  // namespace
}  // namespace kestrel
