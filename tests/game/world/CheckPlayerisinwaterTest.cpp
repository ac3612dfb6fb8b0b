// The player's water probe on the island: swimming in the sea and the lake, back on foot ashore,
// the splash and ripples, the gun put away, the controls it restores, the drive it leaves alone.
#include "content/world/Island.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/world/CheckPlayerisinwater.h"
#include "tests/support/PlayerFixture.h"

namespace kestrel {
namespace {

using namespace engine;
namespace island = content::island;

class CheckPlayerisinwaterTest : public testing::PlayerTest {
protected:
    CheckPlayerisinwater& probe() { return *player().gameObject().getComponentInChildren<CheckPlayerisinwater>(true); }
    bool swimming() { return player()._Anim->getBool("Swimmode"); }
    GameObject& stick() { return UIcontrol::Obj->Playercontroljoystickref->gameObject(); }
    Transform* parentOf(const Ref<GameObject>& g) { return g->transform().parent(); }
    // An empty reference counts as not shown, so a false result covers a missing object as well as
    // a hidden one.
    bool shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }

    // Off the west coast, where the sea is deep, and the middle of the lake: on the swimming
    // surface under each.
    static Vec3 sea() { return Vec3(-495.0f, island::kWaterSurface, 500.0f); }
    static Vec3 lake() { return island::lake().centre - Vec3(0.0f, island::kSwimDepth, 0.0f); }
    Vec3 land() { return testing::onFootStart(); }
};

// Each row goes into the water and back to land, so the second row also shows that the first swim
// left nothing behind that upsets the next.
TEST_F(CheckPlayerisinwaterTest, SwimsOverTheSeaAndTheLakeAndWalksAgainAshore) {
    struct Row {
        const char* where;
        Vec3 feet;
    };
    const Row rows[] = {{"the sea", sea()}, {"the lake", lake()}};
    UIcontrol& hud = *UIcontrol::Obj;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        ASSERT_GT(island::terrainHeight(row.feet.x, row.feet.z), -20.0f);
        // With the bottom more than 1 below the feet, the player cannot simply be standing on it.
        ASSERT_LT(island::terrainHeight(row.feet.x, row.feet.z), row.feet.y - 1.0f);  // deep water
        teleport(row.feet);
        // The probe looks about every tenth of a second, so 0.15 s is long enough for one check to
        // see the new place.
        seconds(0.15f);
        EXPECT_TRUE(swimming());
        EXPECT_EQ(movement().footSounds, movement().Waterfootsounds);
        EXPECT_FALSE(shown(hud.Playercontroset));
        EXPECT_TRUE(shown(hud.Playerswimcontrolset));
        // The stick, the health display and the hit effect serve both control sets and are moved
        // between them by a change of parent. Left under the set that is switched off, they would
        // vanish with it.
        for (Transform* moved :
             {stick().transform().parent(), parentOf(hud.Playerhealthsetup), parentOf(hud.Hiteffect)}) {
            EXPECT_EQ(moved, &hud.Playerswimcontrolset->transform());
        }
        // It floats at the surface: its feet stay on the swimming surface, the seabed far below.
        seconds(1.0f);
        EXPECT_NEAR(position().y, row.feet.y, 0.05f);

        teleport(land());
        seconds(0.15f);
        EXPECT_FALSE(swimming());
        EXPECT_EQ(movement().footSounds, movement().Normalfootsounds);
        EXPECT_TRUE(shown(hud.Playercontroset));
        EXPECT_FALSE(shown(hud.Playerswimcontrolset));
        for (Transform* moved :
             {stick().transform().parent(), parentOf(hud.Playerhealthsetup), parentOf(hud.Hiteffect)}) {
            EXPECT_EQ(moved, &hud.Playercontroset->transform());
        }
        EXPECT_FALSE(probe().Waterripple->isPlaying());
    }
}

TEST_F(CheckPlayerisinwaterTest, RipplesWhileStillSplashesWhileMoving) {
    teleport(sea());
    seconds(0.5f);
    ASSERT_TRUE(swimming());
    EXPECT_TRUE(probe().Waterripple->isPlaying());
    EXPECT_FALSE(probe().Watersplash->isPlaying());
    // The key stays down during the wait, so the player is still moving when the splash is
    // checked. The ripple must go on through both phases.
    engine().input().pressKey(KeyCode::W);
    seconds(0.3f);
    EXPECT_TRUE(probe().Watersplash->isPlaying());
    EXPECT_TRUE(probe().Waterripple->isPlaying());
    engine().input().releaseKey(KeyCode::W);
    seconds(0.3f);
    EXPECT_FALSE(probe().Watersplash->isPlaying());
    EXPECT_TRUE(probe().Waterripple->isPlaying());
}

TEST_F(CheckPlayerisinwaterTest, AGunTakenOutWhileSwimmingIsPutAwayAtTheNextCheck) {
    teleport(sea());
    seconds(0.5f);
    ASSERT_TRUE(swimming());
    // This call takes the gun out, as the next assertion confirms, so the probe has something to
    // undo.
    player().Changemodenow();
    ASSERT_TRUE(player().IsEquippedweapon);
    seconds(0.11f);
    EXPECT_FALSE(player().IsEquippedweapon);
}

TEST_F(CheckPlayerisinwaterTest, OnFootTheControlsComeBackWithinATenthOfASecond) {
    UIcontrol& hud = *UIcontrol::Obj;
    // The probe settles on foot first, so the hiding below is the only thing left for it to
    // correct.
    seconds(0.2f);
    // The set is hidden by hand without any swim, so it comes back only if the probe restores it
    // at its regular checks and not just on leaving the water.
    hud.Playercontroset->setActive(false);
    seconds(0.11f);
    EXPECT_TRUE(shown(hud.Playercontroset));
}

TEST_F(CheckPlayerisinwaterTest, WhileDrivingOnlyTheWayBackWaits) {
    UIcontrol& hud = *UIcontrol::Obj;
    teleport(sea());
    seconds(0.3f);
    ASSERT_TRUE(swimming());
    // The flag goes up while the player is already swimming, so what is held back here is the
    // change from water to land.
    player().Isplayerinvehicle = true;
    teleport(land());
    // 0.3 s spans more than one check, so a swim state that lasts this long is being held and is
    // not merely late.
    seconds(0.3f);
    EXPECT_TRUE(swimming());
    EXPECT_TRUE(shown(hud.Playerswimcontrolset));
    // The player is already ashore, so the next check after the flag drops makes the overdue
    // change.
    player().Isplayerinvehicle = false;
    seconds(0.11f);
    EXPECT_FALSE(swimming());
}

}  // namespace
}  // namespace kestrel
