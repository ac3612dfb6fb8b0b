// The way into the battle: from the menu, the battle scene loading in the background behind the
// loading screen, with its navigation mesh already cached. Reports the time from the request
// until the battle's first frame, and the longest frame on the way, which the loading screen
// must keep short enough to animate at 60 frames a second.
#include "bench/BattleSetup.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace kestrel;
using namespace kestrel::engine;
using Clock = std::chrono::steady_clock;

void BM_BattleSceneLoadCached(benchmark::State& state) {
    Log::setThreshold(LogLevel::Warning);
    Engine engine(bench::battleConfig());
    content::registerContent(engine);
    engine.loadSceneNow(content::kMainScene);  // the cache holds the island's mesh from here on
    double longestFrameMs = 0.0;
    int framesOnTheWay = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadSceneNow(content::kMenuScene);
        engine.runFrames(2);
        state.ResumeTiming();
        std::shared_ptr<AsyncOperation> load = SceneManager::loadSceneAsync(content::kMainScene);
        int frames = 0;
        while (SceneManager::activeScene().name() != content::kMainScene && frames < 10000) {
            const auto start = Clock::now();
            engine.frame(16667);  // frames of the window's loop: the load's workers run beside them
            longestFrameMs =
                std::max(longestFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++frames;
        }
        engine.frame(16667);  // the battle's first frame: its Start calls
        framesOnTheWay = frames;
    }
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["frames"] = framesOnTheWay;
}
BENCHMARK(BM_BattleSceneLoadCached)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
