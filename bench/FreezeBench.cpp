// Bots frozen on the way to a destination (see BotFreezes.h) in the 100-combatant battle: how
// many freezes of 3 s and more, of 10 s and more, and the longest, over a few simulated minutes
// per seed, with the bots placed on the island at once (as --bots 100 does) or dropped by the
// transport as in a real match. The player is kept alive so that the battle runs on. With
// KESTREL_FREEZE_LIST set, every freeze is listed on standard error.
#include "bench/BattleSetup.h"
#include "bench/BotFreezes.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace kestrel;

constexpr int kBots = 100;

void listFreezes(const bench::BotFreezes& watch, std::int64_t seed) {
    for (const bench::BotFreezes::Freeze& f : watch.freezes()) {
        std::fputs(fmt::format("seed {} {:<26} from {:6.1f} s for {:6.1f} s at ({:7.1f} {:5.1f} {:7.1f}) to "
                               "({:7.1f} {:5.1f} {:7.1f}) {:6.1f} m left{}{}{}{}, {:.2f} m/s, {}, {} near, {} "
                               "heading the same way\n",
                               seed, f.bot, f.from, f.seconds, f.at.x, f.at.y, f.at.z, f.destination.x, f.destination.y,
                               f.destination.z, f.remaining, f.partial ? " partial" : "", f.pending ? " pending" : "",
                               f.onLink ? " on a link" : "", f.onMesh ? "" : " off the mesh", f.speed, f.doing,
                               f.neighbours, f.sharingDestination)
                       .c_str(),
                   stderr);
    }
}

/// range(0): seed; range(1): 1 bots placed at once, 0 dropped by the transport; range(2): seconds.
void BM_BotFreezes(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Error);
    bench::BotFreezes watch;
    int alive = 0;
    for (auto _ : state) {
        engine::EngineConfig config = bench::battleConfig();
        config.seed = std::uint64_t(state.range(0));
        engine::Engine engine(config);
        content::registerContent(engine);
        engine::Prefs::setString(Upgradepage::Tutorialshown, "true");  // the transport drops bots
        if (state.range(1)) {
            bench::enterBattle(engine, kBots);
        } else {
            UIcontrol::Levelselected = 3;
            engine.loadSceneNow(content::kMainScene);
        }
        watch = bench::BotFreezes();
        for (std::int64_t frame = 0; frame < state.range(2) * 60; ++frame) {
            engine.frame();
            if (Playercontrol* player = Playercontrol::Obj) player->Health = 100.0f;
            watch.sample(double(engine.gameTimeUs()) * 1e-6);
        }
        alive = Trammovement::Obj ? Trammovement::Obj->Totalplayersalive : 0;
    }
    state.counters["alive_at_end"] = alive;
    state.counters["eliminated"] = double(UIcontrol::Noofenemieskilled);
    state.counters["freezes_3s"] = watch.longerThan(3.0);
    state.counters["freezes_10s"] = watch.longerThan(10.0);
    state.counters["longest_s"] = watch.longest();
    if (std::getenv("KESTREL_FREEZE_LIST")) listFreezes(watch, state.range(0));
}
BENCHMARK(BM_BotFreezes)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 5, 1), {1}, {180}})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 5, 1), {0}, {300}})
    ->ArgNames({"seed", "placed", "seconds"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
