// Start-up: from nothing to the first drawn frame of the menu in a window, as the game starts
// (engine, window, shaders, the services scene, then the menu); and the battle scene made ready
// with its navigation mesh already in the cache. Wall-clock figures of single runs, repeated.
// Run it under Xvfb (or with SDL_VIDEODRIVER=offscreen).
#include "app/Presenter.h"
#include "bench/BattleSetup.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "game/ProcessState.h"
#include "game/match/UIcontrol.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace kestrel;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void BM_StartToMenuFrame(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Warning);
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    double seconds = 0.0;
    int frames = 0;
    for (auto _ : state) {
        resetProcessState();
        const auto t0 = Clock::now();
        std::string error;
        std::unique_ptr<engine::Window> window =
            engine::Window::open(engine::WindowConfig{"bench", 1280, 720, false, false}, error);
        if (!window) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        {
            engine::EngineConfig config = bench::battleConfig();
            engine::Engine engine(config);
            auto presenter = std::make_unique<app::Presenter>();
            if (!presenter->init(error)) {
                state.SkipWithError(("cannot draw: " + error).c_str());
                return;
            }
            content::registerContent(engine);
            engine.loadSceneNow(content::kServicesSceneIndex);
            frames = 0;
            while (engine::SceneManager::activeScene().name() != content::kMenuScene && frames < 600) {
                engine.frame();
                ++frames;
            }
            presenter->draw(window->width(), window->height());
            glFinish();
            window->present();
            seconds = secondsSince(t0);
            state.SetIterationTime(seconds);
            presenter.reset();
        }
        window.reset();
    }
    state.counters["start_s"] = seconds;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToMenuFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The battle scene built and through its first frame, with the navigation mesh in the cache
// (the first, uncounted load bakes it if it is not).
void BM_LoadBattleSceneCached(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Warning);
    engine::Engine engine(bench::battleConfig());
    content::registerContent(engine);
    UIcontrol::Levelselected = 3;
    engine.loadSceneNow(content::kMainScene);
    engine.frame();
    for (auto _ : state) {
        engine.loadSceneNow(content::kMenuScene);
        const auto t0 = Clock::now();
        engine.loadSceneNow(content::kMainScene);
        engine.frame();
        state.SetIterationTime(secondsSince(t0));
    }
}
BENCHMARK(BM_LoadBattleSceneCached)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
