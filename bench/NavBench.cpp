// Navigation on the battle island: baking its mesh on every core, loading it from the cache, and
// the crowd step with a hundred agents walking island-wide routes.
#include "content/world/Island.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kestrel;
using namespace kestrel::engine;
namespace island = content::island;

/// An engine holding the island's colliders (no scene content beyond them) and its geometry.
struct Island {
    explicit Island(std::filesystem::path cacheDir = {}) {
        Log::setThreshold(LogLevel::Warning);
        EngineConfig config;
        config.seed = 3;
        config.cacheDir = std::move(cacheDir);
        engine = std::make_unique<Engine>(config);
        engine->beginBuild();
        island::build();
        engine->endBuild();
        geometry = NavGeometry::gather(layers);
        NavMeshBuilder::resolveBounds(geometry, boundsMin, boundsMax, min, max);
    }
    /// A surface over the play area, as the battle scene places it.
    NavMeshSurface* surface() {
        engine->beginBuild();  // so that it wakes (and bakes) with its values set
        GameObject* g = GameObject::create("Navigation");
        auto* s = g->addComponent<NavMeshSurface>();
        s->layerMask = layers;
        s->boundsMin = boundsMin;
        s->boundsMax = boundsMax;
        engine->endBuild();
        return s;
    }

    static constexpr int layers = (1 << island::kDefaultLayer) | (1 << island::kWaterLayer);
    const Vec3 boundsMin{island::kOriginX + 3.0f, -10.0f, island::kOriginZ + 3.0f};
    const Vec3 boundsMax{island::kOriginX + island::kExtent - 3.0f, 80.0f, island::kOriginZ + island::kExtent - 3.0f};
    std::unique_ptr<Engine> engine;
    NavGeometry geometry;
    Vec3 min{0.0f}, max{0.0f};
};

void report(benchmark::State& state, const BakedNavMesh& mesh) {
    std::size_t bytes = 0;
    for (const NavMeshTile& t : mesh.tiles) bytes += t.data.size();
    state.counters["tiles"] = double(mesh.tiles.size());
    state.counters["polygons"] = double(mesh.polygonCount);
    state.counters["MB"] = double(bytes) / 1e6;
}

// A cold bake of the island on `threads` threads (0: every core), without the cache.
void BM_NavIslandBake(benchmark::State& state) {
    Island world;
    NavMeshBuildSettings settings;
    BakedNavMesh mesh;
    for (auto _ : state) {
        std::string error;
        std::vector<std::string> problems;
        if (!NavMeshBuilder::bake(world.geometry, settings, world.min, world.max, mesh, error, problems,
                                  int(state.range(0)))) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    report(state, mesh);
    state.counters["threads"] =
        double(state.range(0) > 0 ? unsigned(state.range(0)) : std::thread::hardware_concurrency());
}
BENCHMARK(BM_NavIslandBake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole surface step on a warm cache: gather the colliders, hash them, read and check the
// file, hand the tiles to Detour.
void BM_NavIslandCachedLoad(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrel-navbench-cache";
    Island world(dir);
    NavMeshSurface* surface = world.surface();  // bakes and writes the file if it is not there
    for (auto _ : state) {
        if (!world.engine->navigation().bake(*surface) || !world.engine->navigation().lastBake().fromCache) {
            state.SkipWithError("the island did not load from the cache");
            return;
        }
    }
    state.counters["polygons"] = double(world.engine->navigation().polygonCount());
}
BENCHMARK(BM_NavIslandCachedLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// One navigation update with a hundred agents on routes across the island (planned before
// timing; an agent that arrives gets a new far destination, planned within the update).
void BM_NavCrowd100IslandWide(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrel-navbench-cache";
    Island world(dir);
    world.surface();
    RandomGenerator rng(11);
    auto landPoint = [&] {
        for (;;) {
            const Vec3 guess(rng.range(-420.0f, 420.0f), 0.0f, rng.range(60.0f, 940.0f));
            NavMeshHit hit;
            const Vec3 probe(guess.x, island::terrainHeight(guess.x, guess.z), guess.z);
            if (probe.y > 1.0f && NavMesh::samplePosition(probe, hit, 2.0f)) return hit.position;
        }
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        GameObject* g = GameObject::create("Agent");
        const Vec3 from = landPoint();
        g->transform().setPosition(from);
        auto* agent = g->addComponent<NavMeshAgent>();
        agent->speed = 5.0f;
        Vec3 to = landPoint();
        while (math::horizontalDistance(from, to) < 400.0f) to = landPoint();
        agent->setDestination(to);
        agents.push_back(agent);
    }
    NavigationSystem& nav = world.engine->navigation();
    for (int i = 0; i < 120; ++i) nav.update(1.0f / 60.0f);  // every route planned
    std::vector<Vec3> targets;
    for (int i = 0; i < 400; ++i) targets.push_back(landPoint());
    std::size_t next = 0;
    for (auto _ : state) {
        for (NavMeshAgent* a : agents) {
            if (!a->pathPending() && a->remainingDistance() < 1.0f) a->setDestination(targets[next++ % targets.size()]);
        }
        nav.update(1.0f / 60.0f);
    }
    state.counters["in_crowd"] = double(nav.crowdSize());
}
BENCHMARK(BM_NavCrowd100IslandWide)->Unit(benchmark::kMicrosecond);

}  // namespace
