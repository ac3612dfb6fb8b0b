#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/ProcessState.h"

#include <benchmark/benchmark.h>

namespace {

// One frame of the battle scene as it stands: the match controller and its HUD.
void BM_BattleFrame(benchmark::State& state) {
    kestrel::engine::Log::setThreshold(kestrel::engine::LogLevel::Warning);
    kestrel::resetProcessState();
    kestrel::engine::Engine engine;
    kestrel::content::registerContent(engine);
    engine.loadSceneNow(kestrel::content::kMainScene);
    engine.runFrames(2);
    for (auto _ : state) engine.frame();
}
BENCHMARK(BM_BattleFrame);

// Loading the battle scene from scratch (the HUD, its pictures and sounds are cached after the first).
void BM_LoadBattleScene(benchmark::State& state) {
    kestrel::engine::Log::setThreshold(kestrel::engine::LogLevel::Warning);
    kestrel::resetProcessState();
    kestrel::engine::Engine engine;
    kestrel::content::registerContent(engine);
    for (auto _ : state) engine.loadSceneNow(kestrel::content::kMainScene);
}
BENCHMARK(BM_LoadBattleScene)->Unit(benchmark::kMicrosecond);

}  // namespace
