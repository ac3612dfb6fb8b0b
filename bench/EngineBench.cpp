#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

namespace {

// Cost of one frame of an engine with nothing in it: the floor every scene pays.
void BM_EmptyFrame(benchmark::State& state) {
    kestrel::engine::Engine engine;
    for (auto _ : state) engine.frame();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
