// How many living ground bots stand still in a 100-bot battle: every second for 120 s of game
// time, the bots whose navigation agent moves slower than 0.1 m/s, counted among all living bots,
// among those with nothing to fight, and among those of them set to walk from item to item. The player is
// kept alive, so the match never ends and freezes the bots. The first argument 1 plays the island
// as built, 0 with the bots' item list emptied after the start (no places of interest to walk
// to); the second 1 puts the 100 bots on the island at once (as --bots 100), 0 lets the
// transport drop the mission's bots as in a normal match.
// Not a speed measurement: the figures are the counters.
#include "bench/BattleSetup.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/Allitemscontainer.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestrel;

void BM_BotsStandingStill(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Error);
    constexpr int kSamples = 120;
    constexpr float kStill = 0.1f;
    double still = 0, alive = 0, idleStill = 0, idle = 0, collectorsStill = 0, collectors = 0;
    for (auto _ : state) {
        engine::Engine engine(bench::battleConfig());
        content::registerContent(engine);
        if (state.range(1) == 1) {
            bench::enterBattle(engine, 100);
        } else {
            // The transport drops bots only once the tutorial has been shown.
            engine::Prefs::setString(Upgradepage::Tutorialshown, "true");
            UIcontrol::Levelselected = 3;
            engine.loadSceneNow(content::kMainScene);
            engine.runFrames(2);
        }
        if (state.range(0) == 0 && Allitemscontainer::Obj) Allitemscontainer::Obj->Allitems.clear();
        for (int sample = 0; sample < kSamples; ++sample) {
            for (int f = 0; f < 60; ++f) {
                if (Playercontrol* p = Playercontrol::Obj) p->Health = 100.0f;
                engine.frame();
            }
            const Trammovement* transport = Trammovement::Obj;
            if (!transport) break;
            for (const engine::Ref<engine::GameObject>& g : transport->Allcreateplayes) {
                if (!g || !g->activeInHierarchy()) continue;
                const auto* bot = g->getComponent<AIplayermovementcontroller>();
                const auto* agent = g->getComponent<engine::NavMeshAgent>();
                if (!bot || bot->IsDead || !agent) continue;
                const bool standing = engine::math::length(agent->velocity()) < kStill;
                alive += 1;
                still += standing;
                if (!bot->IsEngaged) {
                    idle += 1;
                    idleStill += standing;
                    if (bot->_AIplayerIdlestate == AIplayerIdlestate::Collectitem) {
                        collectors += 1;
                        collectorsStill += standing;
                    }
                }
            }
        }
    }
    state.counters["still_mean"] = still / kSamples;
    state.counters["alive_mean"] = alive / kSamples;
    state.counters["still_share"] = alive > 0 ? still / alive : 0.0;
    state.counters["idle_mean"] = idle / kSamples;
    state.counters["idle_still_share"] = idle > 0 ? idleStill / idle : 0.0;
    state.counters["collectors_mean"] = collectors / kSamples;
    state.counters["collectors_still_share"] = collectors > 0 ? collectorsStill / collectors : 0.0;
}
BENCHMARK(BM_BotsStandingStill)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
