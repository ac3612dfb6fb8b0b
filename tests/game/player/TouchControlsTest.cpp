/*
 * Feeds touches, keys and slider values into the touch controls and checks what they report. The
 * stick turns a finger position over its background into a vector, with screen height going to z,
 * and falls back to the keyboard when no finger is down. The slider test ties a widget to a
 * checker that writes the rounded value both to the preferences and to a shared static.
 */
#include "engine/platform/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Checkslidervalue.h"
#include "game/player/Virtualjoystick.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class TouchControlsTest : public testing::GameTest {
protected:
    // The battle with the on-foot controls up, as after the landing.
    void enterOnFoot() {
        enter("Mainscene");
        UIcontrol::Obj->Playercontroset->setActive(true);
    }
};

TEST_F(TouchControlsTest, StickValueFollowsTheFingerOverTheBackground) {
    enterOnFoot();
    Virtualjoystick& stick = *UIcontrol::Obj->Playercontroljoystickref;
    Rect r = screenRect(stick.Bgimage->rect());
    struct Row {
        const char* where;
        Vec2 point;
        Vec3 value;
    };
    // The edge points lie half a pixel inside, so the touch still lands on the background. On one
    // 200 wide that is 99.5 of 100, or 0.995, within the 0.01 allowed.
    const Row rows[] = {
        {"centre", r.center(), Vec3(0, 0, 0)},
        {"right edge", Vec2(r.max().x - 0.5f, r.center().y), Vec3(1, 0, 0)},
        {"top edge", Vec2(r.center().x, r.max().y - 0.5f), Vec3(0, 0, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        engine().input().touchDown(1, row.point);
        frames(2);
        EXPECT_NEAR(stick.inputvector.x, row.value.x, 0.01f);
        EXPECT_EQ(stick.inputvector.y, 0.0f);
        EXPECT_NEAR(stick.inputvector.z, row.value.z, 0.01f);
        engine().input().touchUp(1, row.point);
        frames(2);
        EXPECT_EQ(stick.inputvector, Vec3(0.0f));
        EXPECT_EQ(stick.Joystickimage->rect().anchoredPosition, Vec2(0.0f));
    }

    // Dragged beyond the corner: length 1 in that direction, knob at the rim.
    engine().input().touchDown(2, r.center());
    frames(2);
    engine().input().touchMove(2, r.max() + Vec2(200.0f, 200.0f));
    frames(2);
    // Both axes are far past the rim, so the vector is shortened to length 1 and keeps its
    // direction; on a square background each part comes to about 0.71.
    EXPECT_NEAR(math::length(stick.inputvector), 1.0f, 1e-4f);
    EXPECT_GT(stick.inputvector.x, 0.5f);
    EXPECT_GT(stick.inputvector.z, 0.5f);
    EXPECT_NEAR(stick.Joystickimage->rect().anchoredPosition.x, stick.inputvector.x * r.width / 2.0f, 0.5f);
}

TEST_F(TouchControlsTest, StickFallsBackToTheKeyboard) {
    enterOnFoot();
    Virtualjoystick& stick = *UIcontrol::Obj->Playercontroljoystickref;
    engine().input().pressKey(KeyCode::LeftArrow);
    frames(1);
    EXPECT_EQ(stick.Horizontal(), -1.0f);
    EXPECT_EQ(stick.Vertical(), 0.0f);
}

TEST_F(TouchControlsTest, SensitivitySliderStoresTheValueRoundedUp) {
    Upgradepage::Initializedata();
    Prefs::setInt(Upgradepage::Sensitivityvalue, 3);
    GameObject* g = GameObject::create("Sensitivity");
    // Kept inactive while it is wired, so the checker wakes with its slider already set and can
    // load the stored 3 into it.
    g->setActive(false);
    auto* slider = g->addComponent<Slider>();
    slider->setMaxValue(10.0f);
    auto* check = g->addComponent<Checkslidervalue>();
    check->Slidervalue = slider;
    slider->onValueChanged.push_back([check](float) { check->CheckSlidervaluefunc(); });
    g->setActive(true);
    EXPECT_EQ(Checkslidervalue::Sensitivityvalue, 3);
    EXPECT_EQ(slider->value(), 3.0f);
    // Setting the value runs the callback added above, which rounds 6.2 up to 7 and stores it.
    slider->setValue(6.2f);
    EXPECT_EQ(Prefs::getInt(Upgradepage::Sensitivityvalue), 7);
    EXPECT_EQ(Checkslidervalue::Sensitivityvalue, 7);
}

}  // namespace
}  // namespace kestrel
