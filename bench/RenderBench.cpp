// What a windowed battle frame costs to draw at 1280 x 720 with 100 bots on the island: the game's
// own view from the transport (world and HUD), and the whole island from overhead with fog off,
// so every bot and every terrain chunk is in view. Medians over the timed frames, of the whole
// frame (update and draw, waited for) and of the draw alone, and the draw split into the world
// and the UI, each with the part spent issuing it on this thread (culling, sorting, uploads)
// before waiting for the rasteriser, and the mean core time of llvmpipe's render threads a
// frame. Run it under Xvfb (or with SDL_VIDEODRIVER=offscreen); LP_NUM_THREADS sets llvmpipe's
// render threads.
#include "app/Presenter.h"
#include "bench/BattleSetup.h"
#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Engine.h"
#include "game/flight/Camfollow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestrel;

// Glide: the view from the transport with the fog opened as the glide opens it.
enum class View { Glide, Overhead };

double median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Time llvmpipe's render threads have spent on a core so far, in milliseconds (0 where the
// driver has no such threads): what the rasteriser costs whatever the machine's load does to
// the wait for it.
double rasterThreadsMs() {
    namespace fs = std::filesystem;
    double ns = 0.0;
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("llvmpipe", 0) != 0) continue;
        std::ifstream sched(task.path() / "schedstat");
        double onCpu = 0.0;
        if (sched >> onCpu) ns += onCpu;
    }
    return ns / 1e6;
}

void BM_RenderBattle(benchmark::State& state) {
    engine::Log::setThreshold(engine::LogLevel::Warning);
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    std::unique_ptr<engine::Window> window =
        engine::Window::open(engine::WindowConfig{"bench", 1280, 720, false, false}, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        engine::Engine engine(bench::battleConfig());
        content::registerContent(engine);
        auto presenter = std::make_unique<app::Presenter>();
        if (!presenter->init(error)) {
            state.SkipWithError(("cannot draw: " + error).c_str());
            return;
        }
        bench::enterBattle(engine, 100);
        engine.runFrames(60);
        const auto view = View(state.range(0));
        engine::RenderSettings::fog().endDistance = 1100.0f;
        if (view == View::Overhead) {
            engine::Camera* eye = engine::Camera::main();
            engine::RenderSettings::fog().enabled = false;
            for (Camfollow* follow : engine::GameObject::findObjectsOfType<Camfollow>()) follow->setEnabled(false);
            eye->transform().setPosition(engine::Vec3(0.0f, 720.0f, 500.0f));
            eye->transform().setRotation(engine::math::euler(90.0f, 0.0f, 0.0f));
            eye->farClipPlane = 3000.0f;
        }
        for (int i = 0; i < 10; ++i) presenter->draw(window->width(), window->height());  // uploads, shader variants
        glFinish();

        std::vector<double> frameMs, drawMs, worldMs, updateMs, worldCpuMs, uiMs, uiCpuMs;
        const double rasterBefore = rasterThreadsMs();
        int frames = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.frame();
            const auto t1 = std::chrono::steady_clock::now();
            presenter->world().render(window->width(), window->height());
            const auto ts = std::chrono::steady_clock::now();
            glFinish();
            const auto tw = std::chrono::steady_clock::now();
            presenter->ui().render(window->width(), window->height());
            const auto tu = std::chrono::steady_clock::now();
            glFinish();
            const auto t2 = std::chrono::steady_clock::now();
            worldMs.push_back(std::chrono::duration<double, std::milli>(tw - t1).count());
            updateMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            worldCpuMs.push_back(std::chrono::duration<double, std::milli>(ts - t1).count());
            uiMs.push_back(std::chrono::duration<double, std::milli>(t2 - tw).count());
            uiCpuMs.push_back(std::chrono::duration<double, std::milli>(tu - tw).count());
            window->present();
            ++frames;
            frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
            drawMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
        const double rasterMs = (rasterThreadsMs() - rasterBefore) / std::max(frames, 1);
        if (const char* shot = std::getenv("KESTREL_BENCH_SHOT")) {
            window->saveScreenshot(std::string(shot) + "-" + std::to_string(state.range(0)) + ".png");
        }
        const engine::RenderStats& s = presenter->sceneStats();
        state.counters["frame_ms"] = median(frameMs);
        state.counters["draw_ms"] = median(drawMs);
        state.counters["world_ms"] = median(worldMs);
        state.counters["update_ms"] = median(updateMs);
        state.counters["world_cpu_ms"] = median(worldCpuMs);
        state.counters["ui_ms"] = median(uiMs);
        state.counters["ui_cpu_ms"] = median(uiCpuMs);
        state.counters["raster_cpu_ms"] = rasterMs;
        state.counters["fps"] = 1000.0 / std::max(median(frameMs), 1e-6);
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["triangles"] = double(s.triangles);
        state.counters["effect_calls"] = presenter->world().lastEffects().drawCalls;
        presenter.reset();
    }
    window.reset();
}
BENCHMARK(BM_RenderBattle)
    ->ArgName("overhead")
    ->Arg(int(View::Glide))
    ->Arg(int(View::Overhead))
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
