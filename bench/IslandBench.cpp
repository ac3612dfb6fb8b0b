#include "content/Content.h"
#include "content/world/Island.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "game/ProcessState.h"
#include "game/player/Playercontrol.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace kestrel;
using namespace kestrel::engine;

struct Battle {
    Battle() {
        Log::setThreshold(LogLevel::Warning);
        resetProcessState();
        content::registerContent(engine);
        engine.loadSceneNow(content::kMainScene);
        engine.runFrames(30);
    }
    Engine engine;
};

// The rays the game casts most: closest hit, 150 m, from eye height across the island (bot
// sight lines, shots).
void BM_IslandRay150(benchmark::State& state) {
    Battle battle;
    RandomGenerator rng(99);
    struct Ray {
        Vec3 from, direction;
    };
    std::vector<Ray> rays;
    while (rays.size() < 4096) {
        float x = rng.range(-400.0f, 400.0f), z = rng.range(100.0f, 900.0f);
        float y = content::island::terrainHeight(x, z);
        if (y < 1.0f) continue;
        float yaw = rng.range(0.0f, 360.0f);
        rays.push_back({Vec3(x, y + 1.6f, z), math::euler(rng.range(-5.0f, 5.0f), yaw, 0.0f) * math::kForward});
    }
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        RaycastHit hit;
        hits += Physics::raycast(r.from, r.direction, hit, 150.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_IslandRay150);

// One frame of the battle with the island loaded and the player on foot (a physics step about
// every 1.2 frames at 60 frames a second).
void BM_IslandFrame(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) battle.engine.frame();
}
BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMicrosecond);

// The same with the player holding the trigger: shots, impacts from the pool, shells, reloads.
void BM_IslandFrameFiring(benchmark::State& state) {
    Battle battle;
    Playercontrol* player = Playercontrol::Obj;
    if (!player) {
        state.SkipWithError("no player in the battle scene");
        return;
    }
    player->Firenow();
    battle.engine.runFrames(240);  // drawn, firing, pool and shells warmed up
    for (auto _ : state) battle.engine.frame();
}
BENCHMARK(BM_IslandFrameFiring)->Unit(benchmark::kMicrosecond);

}  // namespace
