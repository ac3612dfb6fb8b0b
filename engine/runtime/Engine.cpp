#include "engine/runtime/Engine.h"

#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/RenderSettings.h"

#include <cassert>

namespace kestrel::engine {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineConfig config) : config_(std::move(config)), core_(config_) {
    current_ = this;
    store_ = config_.dataDir.empty() ? KeyValueStore::openInMemory() : KeyValueStore::open(config_.dataDir);
    physics_ = std::make_unique<PhysicsWorld>();
    navigation_ = std::make_unique<NavigationSystem>(config_.cacheDir);
    Subsystems& s = core_.subsystems();
    s.add(input_);
    s.add(audio_);
    s.add(animation_);
    s.add(visibility_);
    s.add(*store_);
    s.add(*physics_);
    s.add(*navigation_);
    core_.onSceneReset(&RenderSettings::reset);
    core_.onSceneSettings([] {
        const FogSettings fog = RenderSettings::fog();
        return std::function<void()>([fog] { RenderSettings::fog() = fog; });
    });
    core_.onScenePrepare([this](Scene& scene) { return navigation_->prepare(scene); });
}

Engine::~Engine() {
    makeCurrent();
    core_.shutdown();  // the scenes go while every subsystem still stands
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::current() {
    assert(current_ && "no engine is running");
    return *current_;
}

bool Engine::exists() { return current_ != nullptr; }

void Engine::makeCurrent() {
    current_ = this;
    core_.makeCurrent();
}

void Engine::frame() {
    // Headless frames take no real time, so background work is awaited where it is needed: a
    // load then takes the same frames whatever the machine, and a seed replays the same match.
    core_.setAwaitBackgroundWork(true);
    run(core_.headlessFrameUs());
}

void Engine::frame(std::int64_t realDeltaUs) {
    core_.setAwaitBackgroundWork(false);
    run(realDeltaUs);
}

void Engine::run(std::int64_t realDeltaUs) {
    makeCurrent();
    core_.beginFrame(realDeltaUs);
    input_.beginFrame();

    core_.flushStarts();
    core_.runFixedSteps([this](float step) {
        animation_.evaluateFixed(step);
        physics_->fixedStep(step);  // simulate, then dispatch contacts
    });
    core_.runTimedCalls();
    core_.flushStarts();

    core_.runUpdate();
    const float dt = float(core_.deltaUs()) * 1e-6f;
    navigation_->update(dt);  // does nothing at time scale 0
    core_.resumeRoutines();
    // The animation pass runs here, so bone writes made in LateUpdate win over the pose.
    animation_.evaluate(dt);
    core_.runLateUpdate();

    visibility_.update(input_.screenHeight() > 0 ? float(input_.screenWidth()) / float(input_.screenHeight()) : 1.0f);
    core_.endFrame();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Engine::loadSceneNow(std::string_view name) {
    makeCurrent();
    core_.loadSceneNow(name);
}

void Engine::loadSceneNow(int buildIndex) {
    makeCurrent();
    core_.loadSceneNow(buildIndex);
}

}  // namespace kestrel::engine
