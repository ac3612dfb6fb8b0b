// A hundred bots fighting on the island for a minute, watched as a soak: every elimination is
// counted once, the alive count always matches the bots standing, and no bot stands frozen on its
// way anywhere for long. Slow: a battle of this size runs at a few times real time.
#include "bench/BotFreezes.h"
#include "content/bots/BotPrefabs.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "tests/support/BotFixture.h"

#include <map>

namespace kestrel::testing {
namespace {

using namespace engine;

constexpr int kBots = 100;
constexpr double kLongestFreeze = 10.0;  // s

class BotRosterSoakTest : public BotTest {
protected:
    Trammovement& transport() { return *Trammovement::Obj; }
};

TEST_F(BotRosterSoakTest, AHundredBotsFightOnTheIslandForAMinute) {
    UIcontrol::Levelselected = 3;
    content::placeGroundBots(kBots);
    ASSERT_EQ(transport().Totalplayersalive, kBots);
    bench::BotFreezes watch;
    std::map<const AIplayermovementcontroller*, bool> wasDead;
    int deaths = 0, engaged = 0;
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        frames(1);
        watch.sample(double(engine().gameTimeUs()) * 1e-6);
        int standing = 0;
        for (const Ref<GameObject>& g : transport().Allcreateplayes) {
            const auto* brain = g ? g->getComponent<AIplayermovementcontroller>() : nullptr;
            if (!brain) continue;
            bool& dead = wasDead[brain];
            deaths += brain->IsDead && !dead ? 1 : 0;
            dead = brain->IsDead;
            standing += g->activeInHierarchy() && !brain->IsDead ? 1 : 0;
            engaged += brain->IsEngaged ? 1 : 0;
        }
        if (frame % 60 == 0) {
            SCOPED_TRACE("at " + std::to_string(frame / 60) + " s");
            ASSERT_EQ(UIcontrol::Noofenemieskilled, deaths) << "an elimination counted other than once";
            ASSERT_EQ(transport().Totalplayersalive, kBots - deaths);
            ASSERT_EQ(transport().Totalplayersalive, standing);
        }
    }
    EXPECT_GT(engaged, 0) << "nobody fought";
    EXPECT_GT(deaths, 0) << "nobody was eliminated";
    EXPECT_LE(watch.longest(), kLongestFreeze)
        << watch.freezes().size() << " freezes of " << bench::BotFreezes::kFreezeSeconds << " s or more";
}

}  // namespace
}  // namespace kestrel::testing
