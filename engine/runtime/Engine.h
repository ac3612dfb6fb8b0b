#pragma once
// The engine: one per process at a time. It owns the core (objects, lifecycle, clocks, timed
// calls, routines, scenes) and every subsystem (input, audio, animation, visibility, the
// saved-progress store, the physics world, navigation), registers the subsystems with the core,
// and runs the frame. It is the only part of the engine that knows them all.
//
// One frame, in order:
//   input sampled -> pending Starts -> physics steps (0..n at 0.02 s of game time: FixedUpdate,
//   animation's fixed pass, simulation, contacts) -> due timed calls -> pending Starts -> Update
//   -> navigation (route planning, crowd step, agent transforms; not at time scale 0) ->
//   routines resumed -> animation and IK -> LateUpdate -> visibility -> deferred destroys ->
//   scene switch.
// The app draws the frame after it returns (windowed runs). Components run in creation (Awake)
// order within each phase.
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Visibility.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace kestrel::engine {

class KeyValueStore;
class NavigationSystem;
class PhysicsWorld;

struct EngineConfig : CoreConfig {
    /// Where saved progress lives; empty keeps it in memory only (tests).
    std::filesystem::path dataDir;
    /// Where baked navigation meshes are cached; empty bakes every time.
    std::filesystem::path cacheDir;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (the app's and tests' handle; engine code reaches its own subsystem
    /// through that subsystem's accessor, game code through the static facades).
    static Engine& current();
    static bool exists();

    /// Runs one frame on the headless clock.
    void frame();
    /// Runs one frame that lasted realDeltaUs of real time (windowed loop).
    void frame(std::int64_t realDeltaUs);
    void runFrames(int count);
    /// Loads a scene at once, outside any frame (boot, tests).
    void loadSceneNow(std::string_view name);
    void loadSceneNow(int buildIndex);

    const EngineConfig& config() const { return config_; }
    Core& core() { return core_; }
    const Core& core() const { return core_; }
    InputState& input() { return input_; }
    AudioSystem& audio() { return audio_; }
    RandomGenerator& random() { return core_.random(); }
    KeyValueStore& store() { return *store_; }
    PhysicsWorld& physics() { return *physics_; }
    NavigationSystem& navigation() { return *navigation_; }
    AnimationSystem& animation() { return animation_; }
    VisibilitySystem& visibility() { return visibility_; }
    Scene& activeScene() { return core_.activeScene(); }
    Scene& persistentScene() { return core_.persistentScene(); }

    // ---- The core's clocks and tools, for the app and tests --------------------------------------
    std::int64_t frameCount() const { return core_.frameCount(); }
    std::int64_t gameTimeUs() const { return core_.gameTimeUs(); }
    std::int64_t unscaledTimeUs() const { return core_.unscaledTimeUs(); }
    float timeScale() const { return core_.timeScale(); }
    void setTimeScale(float s) { core_.setTimeScale(s); }
    /// Physics steps the last frame ran.
    int physicsStepsLastFrame() const { return core_.physicsStepsLastFrame(); }
    void beginBuild() { core_.beginBuild(); }
    void endBuild() { core_.endBuild(); }
    void registerScene(std::string name, int buildIndex, SceneBuilder builder) {
        core_.registerScene(std::move(name), buildIndex, std::move(builder));
    }
    void registerScene(std::string name, int buildIndex, SceneSteps steps) {
        core_.registerScene(std::move(name), buildIndex, std::move(steps));
    }
    bool routineRunning(RoutineHandle handle) const { return core_.routineRunning(handle); }

private:
    void makeCurrent();
    void run(std::int64_t realDeltaUs);

    EngineConfig config_;
    Core core_;
    InputState input_;
    AudioSystem audio_;
    AnimationSystem animation_;
    VisibilitySystem visibility_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<PhysicsWorld> physics_;         // outlives the scenes: colliders leave it as they go
    std::unique_ptr<NavigationSystem> navigation_;  // likewise for agents and surfaces

    static Engine* current_;
};

}  // namespace kestrel::engine
