/*
 * Checks that a button's scale returns to one when its object is hidden, while running frames or
 * showing it again leaves the scale as set.
 */
#include "game/world/Buttonanim.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class ButtonanimTest : public testing::GameTest {};

TEST_F(ButtonanimTest, HidingResetsTheScale) {
    GameObject* button = GameObject::create("Playbtn");
    auto* anim = button->addComponent<Buttonanim>();
    EXPECT_EQ(anim->delayvalue, 1);
    button->transform().setLocalScale(Vec3(1.3f, 0.7f, 1.0f));
    frames(1);
    EXPECT_EQ(button->transform().localScale(), Vec3(1.3f, 0.7f, 1.0f));  // only hiding resets
    button->setActive(false);
    EXPECT_EQ(button->transform().localScale(), Vec3(1.0f));
    button->transform().setLocalScale(Vec3(2.0f));
    button->setActive(true);
    // A scale set while hidden survives the showing.
    EXPECT_EQ(button->transform().localScale(), Vec3(2.0f));
}

}  // namespace
}  // namespace kestrel
