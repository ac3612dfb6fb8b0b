// A 100-bot battle for two simulated minutes: no bot stands frozen on its way to a destination
// (alive, walking, short of it and not moving; see bench/BotFreezes.h) for longer than a bound.
// Slow: a battle of this size runs at a few times real time.
#include "bench/BotFreezes.h"
#include "content/Content.h"
#include "content/bots/BotPrefabs.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "tests/support/GameFixture.h"

#include <sstream>

namespace kestrel::testing {
namespace {

constexpr int kBots = 100;
constexpr int kSeconds = 120;
constexpr double kLongestFreeze = 10.0;  // s

class BattleSoakTest : public GameTest, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    engine::EngineConfig engineConfig() const override {
        engine::EngineConfig config = GameTest::engineConfig();
        config.seed = GetParam();
        return config;
    }
};

TEST_P(BattleSoakTest, NoBotStaysFrozenOnItsWay) {
    UIcontrol::Levelselected = 3;
    enter(content::kMainScene);
    frames(1);
    content::placeGroundBots(kBots);
    ASSERT_EQ(Trammovement::Obj->Totalplayersalive, kBots);
    bench::BotFreezes watch;
    for (int frame = 0; frame < kSeconds * 60; ++frame) {
        frames(1);
        // The player stays alive, so that no revive offer stops the battle.
        if (Playercontrol* player = Playercontrol::Obj) player->Health = 100.0f;
        watch.sample(double(engine().gameTimeUs()) * 1e-6);
    }
    EXPECT_GT(UIcontrol::Noofenemieskilled, kBots / 2) << "the bots fought";
    std::ostringstream list;
    for (const bench::BotFreezes::Freeze& f : watch.freezes()) {
        list << "\n  " << f.bot << " (" << f.doing << ") from " << f.from << " s for " << f.seconds << " s at ("
             << f.at.x << ", " << f.at.y << ", " << f.at.z << "), " << f.remaining << " m left";
    }
    EXPECT_LE(watch.longest(), kLongestFreeze)
        << watch.freezes().size() << " freezes of " << bench::BotFreezes::kFreezeSeconds << " s or more:" << list.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, BattleSoakTest, ::testing::Values(std::uint64_t(3)));

}  // namespace
}  // namespace kestrel::testing
