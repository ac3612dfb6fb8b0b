// The cost of a battle frame with landed bots fighting on the island (25, 50, 100), measured as
// the median over the timed frames after a minute of warm-up, and the allocations per frame.
#include "app/App.h"
#include "bench/BattleSetup.h"
#include "content/Content.h"
#include "content/bots/BotPrefabs.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/ProcessState.h"
#include "game/match/UIcontrol.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>

#include <sys/resource.h>
#include <vector>

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts heap allocations so the benchmark can report how many a frame makes after warm-up.
// (GCC cannot see that these replacements pair malloc with free.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace kestrel;

void BM_BotsFighting(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Warning);
    engine::Engine engine(bench::battleConfig());
    content::registerContent(engine);
    bench::enterBattle(engine, int(state.range(0)));
    engine.runFrames(60 * 10);  // ten seconds: bots have met, most are alive, pools are warm

    std::vector<double> frameUs;
    long allocs = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame();
        const auto t1 = std::chrono::steady_clock::now();
        allocs += allocations.load() - before;
        frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(frameUs.begin(), frameUs.end());
    state.counters["median_us"] = frameUs.empty() ? 0.0 : frameUs[frameUs.size() / 2];
    state.counters["allocs_per_frame"] = frameUs.empty() ? 0.0 : double(allocs) / double(frameUs.size());
    state.counters["eliminated"] = UIcontrol::Noofenemieskilled;
}
BENCHMARK(BM_BotsFighting)->Arg(25)->Arg(50)->Arg(100)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Whole headless matches, as `kestrel --headless --mission N` plays them: simulated seconds per
// wall second, and the process's peak memory so far (the 100-bot match runs first, so its figure
// is that match's own).
void BM_WholeMatch(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Error);
    app::Options options;
    options.headless = true;
    options.mission = int(state.range(0));
    options.seed = 1;
    options.dataDir = std::filesystem::temp_directory_path() / "kestrel-bench-match";
    std::ostringstream sink;
    app::MatchSummary summary;
    for (auto _ : state) {
        resetProcessState();
        summary = app::playHeadlessMatch(options, sink);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["simulated_s"] = summary.simulatedSeconds;
    state.counters["sim_per_wall"] = summary.simulatedSeconds / std::max(summary.wallSeconds, 1e-9);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["eliminations"] = summary.eliminations;
}
BENCHMARK(BM_WholeMatch)->Arg(3)->Arg(2)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
