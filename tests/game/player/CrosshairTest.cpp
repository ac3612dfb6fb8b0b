// The crosshair's parts round the centre and the scope picture the match starts with.
#include "engine/ui/RectTransform.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Crosshair.h"
#include "tests/support/PlayerFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class CrosshairTest : public testing::GameTest {
protected:
    Crosshair& crosshair() { return *UIcontrol::Obj->Crosshair->gameObject().getComponent<Crosshair>(); }
    float spreadOf(const Crosshair::Part& p) { return glm::length(p.image->rect().anchoredPosition); }
};

TEST_F(CrosshairTest, ThePartsRestFifteenPixelsOutAndEaseBackAfterASpread) {
    enter("Mainscene");
    testing::startOnFoot(engine(), testing::onFootStart());  // shows the on-foot set it is in
    frames(2);
    Crosshair& c = crosshair();
    ASSERT_EQ(c.parts.size(), 4u);
    for (const Crosshair::Part& p : c.parts) {
        EXPECT_NEAR(spreadOf(p), 15.0f, 1e-4f);
        EXPECT_NEAR(glm::length(p.image->rect().anchoredPosition - p.up * 15.0f), 0.0f, 1e-4f);
    }
    // Thrown out to 40: each frame it eases part of the way back, never past the rest spread.
    c.currentSpread = 40.0f;
    float last = 40.0f;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        const float now = spreadOf(c.parts[0]);
        EXPECT_LT(now, last);
        EXPECT_GT(now, 15.0f);
        last = now;
    }
    // A small share of the gap a frame: back at rest within seconds.
    seconds(8.0f);
    EXPECT_NEAR(spreadOf(c.parts[0]), 15.0f, 0.05f);
}

TEST_F(CrosshairTest, TheScopeShowsTheChosenWeaponsPicture) {
    for (int weapon : {5, 12}) {
        SCOPED_TRACE(weapon);
        Upgradepage::Gunindexvalue = weapon;
        Upgradepage::Initializedata();
        enter("Mainscene");
        frames(1);
        UIcontrol& hud = *UIcontrol::Obj;
        EXPECT_EQ(hud.Sniperscope->sprite, hud.Allsniperscopes[std::size_t(weapon)]);
    }
}

}  // namespace
}  // namespace kestrel
