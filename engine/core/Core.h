#pragma once
// The core of the running engine: the scenes and their objects, the objects' lifecycle, the
// clocks, timed calls, routines, prefabs, the random generator, and the registry of subsystems by
// type. It knows no subsystem: the engine (engine/runtime/Engine.h) owns them, registers them
// here and runs the frame, calling the core's phases in their order.
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScratchStack.h"
#include "engine/core/Subsystems.h"
#include "engine/core/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrel::engine {

class Component;
class GameObject;
class SceneLoadOperation;
class Transform;

struct CoreConfig {
    /// Headless frames take their time from the frame counter at this rate (1/60 s by default).
    int headlessFrameRate = 60;
    std::uint64_t seed = 0;
    /// Physics steps one frame may run at most; a longer stall drops the backlog.
    int maxPhysicsStepsPerFrame = 8;
    /// A real frame longer than this counts as this long (seconds).
    float maximumDeltaTime = 1.0f / 3.0f;
};

class Core {
public:
    explicit Core(CoreConfig config = {});
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    /// The running engine's core. Game code reaches it through the static facades (Time,
    /// Random, SceneManager, ...).
    static Core& current();
    static bool exists();
    /// Makes this core the running one (the engine does so at each frame and scene load).
    void makeCurrent() { current_ = this; }

    const CoreConfig& config() const { return config_; }
    RandomGenerator& random() { return random_; }
    Subsystems& subsystems() { return subsystems_; }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistent_; }

    /// Loads a scene at once, outside any frame (boot, tests).
    void loadSceneNow(std::string_view name);
    void loadSceneNow(int buildIndex);
    /// Runs when the old active scene has gone and before the next one is built: per-scene
    /// settings of the subsystems go back to their defaults there.
    void onSceneReset(std::function<void()> reset) { sceneResets_.push_back(std::move(reset)); }
    /// Per-scene settings that a background build writes (fog): capture returns what puts the
    /// settings as they are now back again. The build's settings are kept aside this way, and the
    /// running scene keeps its own until the switch.
    using SettingsCapture = std::function<std::function<void()>()>;
    void onSceneSettings(SettingsCapture capture) { sceneSettings_.push_back(std::move(capture)); }
    /// Work a subsystem starts on a scene built in the background, before it comes to life (the
    /// navigation mesh): given the scene, returns what tells when the work is done (null: none).
    using ScenePreparer = std::function<std::function<bool()>(Scene&)>;
    void onScenePrepare(ScenePreparer prepare) { scenePreparers_.push_back(std::move(prepare)); }
    /// Unloads every scene, hooks and all, ends every routine and timed call, and stops being the
    /// running core (the engine's last act, while its subsystems still stand). Once only.
    void shutdown();

    // ---- The frame's phases, which the engine runs in this order -------------------------------
    /// Counts the frame and advances the clocks by a frame that lasted realDeltaUs (capped).
    void beginFrame(std::int64_t realDeltaUs);
    /// The real length of the next headless frame, from the frame counter.
    std::int64_t headlessFrameUs() const;
    /// Start of every component that came to life since the last flush.
    void flushStarts();
    /// The due fixed steps of 0.02 s of game time (at most maxPhysicsStepsPerFrame): each runs
    /// every FixedUpdate, then `afterFixedUpdate` (the subsystems' step).
    void runFixedSteps(const std::function<void(float stepSeconds)>& afterFixedUpdate);
    /// Due timed calls, in due order and then scheduling order (none at time scale 0).
    void runTimedCalls();
    void runUpdate();
    /// Routines whose wait is over.
    void resumeRoutines();
    void runLateUpdate();
    /// Deferred destroys, then a pending scene switch.
    void endFrame();

    // ---- Clocks (integer microseconds) --------------------------------------------------------
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t gameTimeUs() const { return inFixedStep_ ? fixedTimeUs_ : gameTimeUs_; }
    /// The frame's game clock, also inside FixedUpdate (timed calls and waits measure from it).
    std::int64_t frameGameTimeUs() const { return gameTimeUs_; }
    std::int64_t unscaledTimeUs() const { return unscaledTimeUs_; }
    std::int64_t deltaUs() const { return inFixedStep_ ? Time::kFixedStepUs : deltaUs_; }
    std::int64_t unscaledDeltaUs() const { return unscaledDeltaUs_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s > 0.0f ? s : 0.0f; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool inFixedStep() const { return inFixedStep_; }
    /// Physics steps the last frame ran.
    int physicsStepsLastFrame() const { return stepsLastFrame_; }
    /// Whether a background load waits for its subsystems' work within the frame (headless
    /// frames, which take no real time) instead of letting frames go by until it is done.
    void setAwaitBackgroundWork(bool on) { awaitBackgroundWork_ = on; }

    // ---- Used by the engine's own classes -----------------------------------------------------
    GameObject* createObject(std::string name);
    bool building() const { return buildDepth_ > 0; }
    void beginBuild();
    void endBuild();
    void activate(GameObject& object);
    void deactivate(GameObject& object);
    void attached(Component& component);
    void componentEnabledChanged(Component& component);
    void queueDestroy(GameObject& object, float delay);
    void queueDestroy(Component& component);
    void moveToScene(GameObject& root, Scene& scene);
    std::vector<Scene*> loadedScenes();

    void addTimedCall(Component& target, std::string name, float delay, float rate, std::function<void()> fn);
    void cancelTimedCalls(const Component& target, const std::string_view* name);
    bool hasTimedCall(const Component& target, const std::string_view* name) const;

    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutines(const Component& owner);
    bool routineRunning(RoutineHandle handle) const;
    void setRoutineWait(Routine::promise_type& promise, RoutineWait wait);

    void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    void registerScene(std::string name, int buildIndex, SceneSteps steps);
    bool hasScene(std::string_view name) const;
    void requestSceneLoad(std::string_view name);
    void requestSceneLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> requestSceneLoadAsync(std::string_view name);
    int subscribeSceneLoaded(SceneManager::LoadedCallback callback);
    void unsubscribeSceneLoaded(int id);

    void registerPrefab(std::string path, std::function<void(GameObject&)> build);
    const Prefab* prefab(std::string_view path) const;

private:
    struct SceneDef {
        std::string name;
        int buildIndex;
        SceneSteps steps;
    };
    struct TimedCall;
    struct RoutineSlot;
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<SceneLoadOperation> operation;  // null for an immediate load
        // A background load: the scene being built, its objects waiting to come to life, how
        // far it is, the subsystems' work still going on, and its settings kept aside.
        std::unique_ptr<Scene> scene;
        std::vector<GameObject*> created;
        std::vector<Ref<Component>> attached;
        std::size_t nextStep = 0;
        bool prepared = false;
        std::vector<std::function<bool()>> preparing;
        std::vector<std::function<void()>> settings;
    };

    void sweepTimedCalls();
    void resume(RoutineSlot& slot);
    bool waitOver(const RoutineWait& wait) const;
    void processDestroys();
    void processSceneLoads();
    void switchScene(SceneDef def);
    /// One step of a background load; false when it is over (switched, or failed).
    bool advanceLoad(PendingLoad& load);
    void runBuildStep(PendingLoad& load, const SceneBuilder& step);
    void failLoad(PendingLoad& load, const std::string& why);
    void unloadScene(Scene& scene);
    void destroyNow(GameObject& object);
    void finalizeComponent(Component& component);
    void bringToLife(Component& component);
    void markActive(GameObject& object, std::vector<Ref<GameObject>>& waking);
    void wake(const std::vector<Ref<GameObject>>& waking);
    void queueStart(Component& component);
    void compactComponents();
    enum Phase : std::uint8_t { kFixedUpdate, kUpdate, kLateUpdate };
    void runPhase(Phase phase);
    static std::uint8_t skipBit(Phase phase);
    const SceneDef* findScene(std::string_view name) const;
    const SceneDef* findScene(int buildIndex) const;

    CoreConfig config_;
    RandomGenerator random_;
    Subsystems subsystems_;
    std::vector<std::function<void()>> sceneResets_;
    std::vector<SettingsCapture> sceneSettings_;
    std::vector<ScenePreparer> scenePreparers_;
    Scene* buildInto_ = nullptr;
    bool awaitBackgroundWork_ = false;  // where a background build step puts the objects it creates
    bool shutDown_ = false;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> activeScene_;

    // Clocks.
    std::int64_t frameCount_ = 0;
    std::int64_t gameTimeUs_ = 0;
    std::int64_t fixedTimeUs_ = 0;
    std::int64_t fixedAccumulatorUs_ = 0;
    std::int64_t unscaledTimeUs_ = 0;
    std::int64_t deltaUs_ = 0;
    std::int64_t unscaledDeltaUs_ = 0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
    int stepsLastFrame_ = 0;

    // Components in Awake order; destroyed ones are nulled and compacted at the end of the frame.
    std::vector<Component*> components_;
    std::size_t nullComponents_ = 0;
    // Per phase, the slots of the components that may implement it, in component order. A
    // component leaves a list once its empty default hook has run; the lists are rebuilt when
    // the component list is compacted.
    std::array<std::vector<std::uint32_t>, 3> phaseSlots_;
    std::vector<Ref<Component>> startQueue_;

    // Building scenes and prefabs: lifecycle calls wait until the outermost build ends.
    int buildDepth_ = 0;
    std::vector<GameObject*> buildCreated_;
    std::vector<Ref<Component>> buildAttached_;

    // Deferred destruction.
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::pair<Ref<GameObject>, std::int64_t>> delayedDestroys_;

    std::vector<std::unique_ptr<TimedCall>> timedCalls_;
    std::vector<std::unique_ptr<TimedCall>> freeTimedCalls_;
    std::vector<TimedCall*> dueTimedCalls_;
    ScratchStack<Ref<GameObject>> wakingScratch_;
    ScratchStack<Component*> componentScratch_;
    ScratchStack<Transform*> childScratch_;
    std::uint64_t timedCallSeq_ = 0;

    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    std::unordered_map<std::uint64_t, RoutineSlot*> routineById_;  // lookups only, never iterated
    std::uint64_t nextRoutineId_ = 1;
    RoutineSlot* runningRoutine_ = nullptr;

    std::vector<SceneDef> scenes_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::pair<int, SceneManager::LoadedCallback>> sceneLoaded_;
    int nextSubscription_ = 1;

    std::map<std::string, Prefab, std::less<>> prefabs_;

    static Core* current_;
};

/// The running engine's subsystem of type T; null without an engine or without one of that type.
template <class T>
T* findSubsystem() {
    return Core::exists() ? Core::current().subsystems().find<T>() : nullptr;
}

/// The running engine's subsystem of type T (there must be one).
template <class T>
T& subsystem() {
    return Core::current().subsystems().get<T>();
}

}  // namespace kestrel::engine
