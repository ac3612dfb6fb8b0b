// The cost of a battle frame with landed bots fighting on the island (25, 50, 100), measured as
// the median over the timed frames after a minute of warm-up, and the allocations per frame.
#include "app/App.h"
#include "bench/BattleSetup.h"
#include "content/Content.h"
#include "content/bots/BotPrefabs.h"
#include "content/world/Island.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "game/ProcessState.h"
#include "game/flight/Startonfoot.h"
#include "game/match/UIcontrol.h"
#include "game/world/CheckMapobject.h"
#include "game/world/CheckPlayerisinwater.h"
#include "game/world/Floatingelements.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>

#include <sys/resource.h>
#include <time.h>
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

double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
}

// The value below which the given fraction of the samples lie (the samples are sorted).
double percentile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const std::size_t i = std::min(samples.size() - 1, std::size_t(fraction * double(samples.size())));
    return samples[i];
}

void BM_BotsFighting(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Warning);
    engine::Engine engine(bench::battleConfig());
    content::registerContent(engine);
    bench::enterBattle(engine, int(state.range(0)));
    engine.runFrames(60 * 10);  // ten seconds: bots have met, most are alive, pools are warm

    std::vector<double> frameUs, cpuUs;
    long allocs = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        const double c0 = threadCpuUs();
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame();
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = threadCpuUs();
        allocs += allocations.load() - before;
        frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        cpuUs.push_back(c1 - c0);
    }
    state.counters["median_us"] = percentile(frameUs, 0.5);
    state.counters["p99_us"] = percentile(frameUs, 0.99);
    // The same on this thread's CPU clock: on a shared machine, wall time counts the other
    // processes that had the core.
    state.counters["median_cpu_us"] = percentile(cpuUs, 0.5);
    state.counters["p99_cpu_us"] = percentile(cpuUs, 0.99);
    state.counters["allocs_per_frame"] = frameUs.empty() ? 0.0 : double(allocs) / double(frameUs.size());
    state.counters["eliminated"] = double(UIcontrol::Noofenemieskilled);
}
BENCHMARK(BM_BotsFighting)->Arg(25)->Arg(50)->Arg(100)->Iterations(600)->Unit(benchmark::kMicrosecond);

// What the island's pickups cost a frame of the 100-bot battle: blocks of frames with every
// pickup shown and with all of them hidden, in the order on, off, off, on, ... so that drift and a
// busy machine weigh on both alike. Hidden pickups keep their places in the bots' item list, so
// the bots walk the same either way; what goes is their triggers, renderers and floating models.
// Frames are timed on this thread's CPU clock (a frame runs on one thread), which leaves out the
// time other processes take the core; medians of each side and their difference. The frame after
// each switch is left out.
void BM_PickupsOnAndOff(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Warning);
    engine::Engine engine(bench::battleConfig());
    content::registerContent(engine);
    bench::enterBattle(engine, 100);
    engine.runFrames(60 * 10);
    engine::GameObject* pickups = engine::GameObject::find("Elements");
    if (!pickups) {
        state.SkipWithError("no pickups in the battle");
        return;
    }
    auto cpuUs = threadCpuUs;
    constexpr int kBlock = 30;
    std::vector<double> on, off;
    long allocsOn = 0, allocsOff = 0;
    int frame = 0;
    for (auto _ : state) {
        const int block = frame / kBlock;
        const bool shown = (block % 4 == 0) || (block % 4 == 3);
        if (frame % kBlock == 0) pickups->setActive(shown);
        const long before = allocations.load();
        const double t0 = cpuUs();
        engine.frame();
        const double t1 = cpuUs();
        if (frame % kBlock != 0) {
            (shown ? on : off).push_back(t1 - t0);
            (shown ? allocsOn : allocsOff) += allocations.load() - before;
        }
        ++frame;
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double mOn = median(on), mOff = median(off);
    state.counters["median_on_us"] = mOn;
    state.counters["median_off_us"] = mOff;
    state.counters["on_minus_off_us"] = mOn - mOff;
    state.counters["allocs_on"] = on.empty() ? 0.0 : double(allocsOn) / double(on.size());
    state.counters["allocs_off"] = off.empty() ? 0.0 : double(allocsOff) / double(off.size());
}
BENCHMARK(BM_PickupsOnAndOff)->Iterations(2400)->Unit(benchmark::kMicrosecond);

// The minimap markers' and the water probe's share of a 100-bot frame: each iteration places
// every bot's marker (icon and name label) once, as a frame does, and runs the player's water
// probe one time in six (it looks ten times a second), on the landed player by the island's
// middle with the bots about the island.
void BM_MarkersAndWaterProbe(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Warning);
    engine::Engine engine(bench::battleConfig());
    content::registerContent(engine);
    bench::enterBattle(engine, 100);
    engine::GameObject* spot = engine::GameObject::create("Startonfoot");
    spot->transform().setPosition(content::island::openGround() + engine::Vec3(0.0f, 0.1f, 0.0f));
    spot->addComponent<Startonfoot>();
    engine.runFrames(60 * 10);
    std::vector<CheckMapobject*> markers = engine::GameObject::findObjectsOfType<CheckMapobject>();
    std::vector<CheckPlayerisinwater*> probes = engine::GameObject::findObjectsOfType<CheckPlayerisinwater>();
    if (markers.empty() || probes.empty()) {
        state.SkipWithError("no markers or no water probe");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        for (CheckMapobject* m : markers) m->LateUpdate();
        if (frame++ % 6 == 0) probes.front()->Checkwater();
    }
    state.counters["markers"] = double(markers.size());
}
BENCHMARK(BM_MarkersAndWaterProbe)->Unit(benchmark::kMicrosecond);

// The pickups' one per-frame step at its dearest: a camera high over the island with every
// pickup in view, so every model bobs and turns. `moved` is how many it moved.
void BM_FloatingPickups(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Warning);
    engine::Engine engine(bench::battleConfig());
    content::registerContent(engine);
    bench::enterBattle(engine, 0);
    for (engine::Camera* c : engine::GameObject::findObjectsOfType<engine::Camera>()) c->setEnabled(false);
    auto* eye = engine::GameObject::create("Eye")->addComponent<engine::Camera>();
    eye->farClipPlane = 3000.0f;
    eye->fieldOfView = 120.0f;
    eye->transform().setPositionAndRotation(engine::Vec3(0.0f, 900.0f, 490.0f), engine::math::euler(90.0f, 0.0f, 0.0f));
    engine.runFrames(2);
    engine::GameObject* pickups = engine::GameObject::find("Elements");
    auto* floating = pickups ? pickups->getComponent<Floatingelements>() : nullptr;
    if (!floating) {
        state.SkipWithError("no floating pickups");
        return;
    }
    int seen = 0;
    for (engine::Renderer* r : engine::GameObject::findObjectsOfType<engine::Renderer>()) {
        seen += r->isVisible() && r->gameObject().name() == "Model";
    }
    for (auto _ : state) floating->Update();
    state.counters["moved"] = seen;
}
BENCHMARK(BM_FloatingPickups);

}  // namespace

namespace {

// Whole headless matches, as `kestrel --headless --mission N` plays them: simulated seconds per
// wall second, and the process's peak memory so far (the 100-bot match runs first, so its figure
// is that match's own; the one with bots placed at once runs last).
void BM_WholeMatch(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Error);
    app::Options options;
    options.headless = true;
    options.mission = int(state.range(0));
    if (state.range(1) >= 0) options.bots = int(state.range(1));  // placed at once as the battle starts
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
// Second argument: bots placed on the island at once (`--bots N`), -1 for the mission's own drop.
BENCHMARK(BM_WholeMatch)
    ->ArgNames({"mission", "bots"})
    ->Args({3, -1})
    ->Args({2, -1})
    ->Args({1, -1})
    ->Args({3, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
