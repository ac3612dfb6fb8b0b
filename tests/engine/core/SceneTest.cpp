/*
 * Checks how one scene replaces another: at once, in the next frame, asynchronously or built in
 * steps. The fixture registers a lobby and an arena, loads the lobby and clears the log, so each
 * test starts from a running scene and sees only what happens afterwards. Recorders log the hooks
 * they receive, and the order of those lines is the main evidence; the tests also look at
 * progress, the active scene and what can be found. Objects marked keepAlive move to the engine's
 * persistent scene and outlast the loads.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

using coretest::CoreTest;
using coretest::HookLog;
using coretest::Recorder;

class Scenes : public CoreTest {
protected:
    void SetUp() override {
        // restart() runs this setup as well, so each row of a table starts in a fresh lobby.
        CoreTest::SetUp();
        // With an empty label the recorder logs under its object's name, which gives lines like
        // lobby.OnDisable.
        SceneManager::registerScene("Lobby", 0, [this](Scene&) { recorder(object("lobby"), {}, false); });
        SceneManager::registerScene("Arena", 1, [this](Scene&) {
            GameObject* arena = object("arena");
            recorder(arena, {}, false);
            recorder(object("arena child", true, &arena->transform()), {}, false);
        });
        engine().loadSceneNow("Lobby");
        // Lets the lobby's Start happen now, so that it does not turn up in a test's log.
        frames(1);
        log.clear();
    }
    /// Loads the arena asynchronously and runs frames until it is done; the progress seen after each frame.
    std::vector<float> loadArenaAsync() {
        std::shared_ptr<AsyncOperation> op = SceneManager::loadSceneAsync("Arena");
        std::vector<float> seen;
        if (!op) return seen;
        // The limit of 20 frames makes a load that never finishes fail its test instead of hanging
        // it.
        for (int f = 0; f < 20 && !op->isDone(); ++f) {
            // Read before the frame runs, so the first value is the progress just after the
            // request.
            seen.push_back(op->progress());
            frames(1);
        }
        seen.push_back(op->progress());
        return seen;
    }
};

TEST_F(Scenes, AsyncLoadReportsProgressThenSwitches) {
    std::shared_ptr<AsyncOperation> op = SceneManager::loadSceneAsync("Arena");
    ASSERT_NE(op, nullptr);
    float last = -1.0f;
    int frame = 0;
    while (!op->isDone() && frame < 20) {
        EXPECT_EQ(SceneManager::activeScene().name(), "Lobby");
        EXPECT_NE(GameObject::find("lobby"), nullptr);
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
        // The switch happens inside one of these frames, which is why the checks on the lobby come
        // before it.
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(last, 0.9f);  // reached before the switch
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene().name(), "Arena");
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    // An object wakes and is enabled before its child wakes, and no Start appears, as that waits
    // for a later frame.
    EXPECT_EQ(take(), (HookLog{"lobby.OnDisable", "lobby.OnDestroy", "arena.Awake", "arena.OnEnable",
                               "arena child.Awake", "arena child.OnEnable"}));
}

TEST_F(Scenes, UnknownScenesAreIgnored) {
    EXPECT_EQ(SceneManager::loadSceneAsync("Nowhere"), nullptr);
    SceneManager::loadScene("Nowhere");
    SceneManager::loadScene(42);
    // A load by name or index takes effect in a later frame, so frames have to pass before an
    // unchanged scene means something.
    frames(5);
    EXPECT_EQ(SceneManager::activeScene().name(), "Lobby");
    EXPECT_TRUE(log.empty());
}

TEST_F(Scenes, LoadReplacesTheSceneAndKeepAliveObjectsSurviveWithTheirTimedCalls) {
    struct Row {
        const char* name;
        std::function<void()> load;  // returns with the arena loaded
    };
    const Row rows[] = {
        {"loadSceneNow", [this] { engine().loadSceneNow("Arena"); }},
        {"loadScene by name",
         [this] {
             SceneManager::loadScene("Arena");
             frames(1);
         }},
        {"loadScene by build index",
         [this] {
             SceneManager::loadScene(1);
             frames(1);
         }},
        {"loadSceneAsync", [this] { EXPECT_EQ(loadArenaAsync().back(), 1.0f); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* lobby = GameObject::find("lobby");
        // Turns false when the object is destroyed, whereas the plain pointer cannot tell.
        Ref<GameObject> lobbyRef(lobby);
        Ref<Recorder> lobbyRecorder(lobby->getComponent<Recorder>());
        GameObject* keeper = object("keeper");
        recorder(keeper, {}, false);
        recorder(object("keeper child", true, &keeper->transform()), {}, false);
        keeper->keepAlive();
        int ticks = 0;
        // With delay and interval 0 the call comes once a frame, which the count further down
        // relies on.
        keeper->getComponent<Recorder>()->invokeRepeating("tick", 0.0f, 0.0f, [&ticks] { ++ticks; });
        log.clear();

        row.load();
        EXPECT_EQ(SceneManager::activeScene().name(), "Arena");
        EXPECT_EQ(count("lobby.OnDisable"), 1);
        EXPECT_EQ(count("lobby.OnDestroy"), 1);
        EXPECT_FALSE(lobbyRef);
        EXPECT_FALSE(lobbyRecorder);
        for (const std::string& line : log) {
            bool ending = line.ends_with("OnDisable") || line.ends_with("OnDestroy");
            // Covers the child as well, since its lines begin with "keeper child".
            EXPECT_FALSE(line.starts_with("keeper") && ending) << line;
        }
        EXPECT_EQ(GameObject::find("keeper"), keeper);
        EXPECT_EQ(keeper->scene(), &engine().persistentScene());
        EXPECT_EQ(keeper->transform().find("keeper child")->gameObject().scene(), &engine().persistentScene());

        // Taken only now, because three of the loads run frames of their own, in which the call
        // may tick too.
        int before = ticks;
        frames(3);
        EXPECT_EQ(ticks, before + 3);
        restart();
    }
}

TEST_F(Scenes, SceneLoadedCallbackRunsAfterAwakesAndBeforeStarts) {
    int id = SceneManager::subscribeSceneLoaded(
        [this](Scene& scene, LoadSceneMode) { log.push_back("loaded " + scene.name()); });
    engine().loadSceneNow("Arena");
    // Start runs in the first frame after the load, so the callback's line lies between the wakes
    // and the starts.
    frames(1);
    EXPECT_EQ(take(),
              (HookLog{"lobby.OnDisable", "lobby.OnDestroy", "arena.Awake", "arena.OnEnable", "arena child.Awake",
                       "arena child.OnEnable", "loaded Arena", "arena.Start", "arena child.Start"}));
    SceneManager::unsubscribeSceneLoaded(id);
    // The callback is unsubscribed by now, so this load adds no "loaded" line.
    engine().loadSceneNow("Lobby");
    EXPECT_EQ(count("loaded Lobby"), 0);
}

TEST_F(Scenes, TimeScaleSurvivesLoads) {
    Time::setTimeScale(0.5f);
    engine().loadSceneNow("Arena");
    EXPECT_EQ(Time::timeScale(), 0.5f);
    loadArenaAsync();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Time::setTimeScale(0.0f);  // a paused game still loads
    // Loading advances by frames and not by scaled time, so it completes even at scale 0.
    EXPECT_EQ(loadArenaAsync().back(), 1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Leaves something behind when it goes, as dying enemies and breaking props do.
class Spawner : public Component {
public:
    explicit Spawner(HookLog& log) : log_(&log) {}
    void OnDisable() override { spawn("from OnDisable"); }
    void OnDestroy() override { spawn("from OnDestroy"); }

private:
    // The name doubles as the recorder's label, giving lines such as "from OnDisable.OnDestroy".
    void spawn(std::string name) { GameObject::create(name)->addComponent<Recorder>(*log_, name)->perFrame = false; }
    HookLog* log_;
};

TEST_F(Scenes, ObjectsSpawnedWhileASceneUnloadsGoWithIt) {
    Ref<GameObject> spawner(GameObject::create("spawner"));
    spawner->addComponent<Spawner>(log);
    engine().loadSceneNow("Arena");
    frames(3);  // the spawned objects must not be left half alive in the engine's frame
    EXPECT_FALSE(spawner);
    EXPECT_EQ(GameObject::find("from OnDisable"), nullptr);
    EXPECT_EQ(GameObject::find("from OnDestroy"), nullptr);
    // Created in the middle of the unload, each of the two still has to be destroyed properly,
    // with exactly one OnDestroy.
    EXPECT_EQ(count("from OnDisable.OnDestroy"), 1);
    EXPECT_EQ(count("from OnDestroy.OnDestroy"), 1);
    EXPECT_EQ(count("from OnDisable.Start"), 0);
}

// A loading screen: survives the load it waits for.
class Loader : public Component {
public:
    explicit Loader(HookLog& log) : log_(&log) {}
    Routine load(std::string scene) {
        // Held in the routine's frame, so the operation is still there to be read after the wait.
        // The scene has to be a registered one, since an unknown name yields null.
        std::shared_ptr<AsyncOperation> op = SceneManager::loadSceneAsync(scene);
        co_await wait::forOperation(op);
        log_->push_back("resumed in " + SceneManager::activeScene().name() + " at " + std::to_string(op->progress()));
    }

private:
    HookLog* log_;
};

TEST_F(Scenes, KeepAliveRoutineAwaitsTheLoadItStarted) {
    GameObject* screen = object("loading screen");
    // Without this the load would destroy the screen and end its routine before it could resume.
    screen->keepAlive();
    auto* loader = screen->addComponent<Loader>(log);
    loader->startRoutine(loader->load("Arena"));
    frames(10);
    // std::to_string prints a float with six decimals, so a progress of 1 reads 1.000000.
    EXPECT_EQ(count("resumed in Arena at 1.000000"), 1);
    int resumedAt = int(std::find(log.begin(), log.end(), "resumed in Arena at 1.000000") - log.begin());
    int awokeAt = int(std::find(log.begin(), log.end(), "arena.Awake") - log.begin());
    EXPECT_LT(awokeAt, resumedAt);
}

// A scene built in steps loads behind the running one: each step in a frame of its own, its
// objects out of sight and asleep until the switch, the running scene's settings untouched.
TEST_F(Scenes, AStagedLoadBuildsBehindTheRunningSceneAndWakesAtTheSwitch) {
    std::vector<std::string> built;
    SceneManager::registerScene("Island", 2,
                                SceneSteps{[&](Scene&) {
                                               built.push_back("one");
                                               recorder(object("first"), {}, false);
                                           },
                                           [&](Scene&) {
                                               built.push_back("two");
                                               // Goes into the settings of the scene being built:
                                               // the next step sees it, while the lobby's fog stays
                                               // off between steps.
                                               RenderSettings::fog().enabled = true;
                                               recorder(object("second"), {}, false);
                                           },
                                           [&](Scene&) {
                                               built.push_back("three");
                                               EXPECT_TRUE(RenderSettings::fog().enabled);  // the last step's
                                           }});
    std::shared_ptr<AsyncOperation> op = SceneManager::loadSceneAsync("Island");
    ASSERT_NE(op, nullptr);
    std::vector<std::size_t> stepsSeen;
    float last = 0.0f;
    for (int f = 0; f < 20 && !op->isDone(); ++f) {
        frames(1);
        // The frame that finishes the load has already switched scenes, so the checks on the lobby
        // no longer apply.
        if (op->isDone()) break;
        stepsSeen.push_back(built.size());
        EXPECT_EQ(SceneManager::activeScene().name(), "Lobby");
        EXPECT_NE(GameObject::find("lobby"), nullptr);
        EXPECT_EQ(GameObject::find("first"), nullptr);  // built, not yet there
        EXPECT_FALSE(RenderSettings::fog().enabled);    // the lobby's own
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->error().empty());
    // One step a frame: 1, 2 and 3 steps were done after the first three frames. Only these
    // readings are compared, as the load may take further frames before the switch.
    EXPECT_EQ((std::vector<std::size_t>(stepsSeen.begin(), stepsSeen.begin() + 3)),
              (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_FLOAT_EQ(last, 0.9f);
    EXPECT_EQ(SceneManager::activeScene().name(), "Island");
    EXPECT_TRUE(RenderSettings::fog().enabled);
    EXPECT_NE(GameObject::find("second"), nullptr);
    EXPECT_EQ(take(), (HookLog{"lobby.OnDisable", "lobby.OnDestroy", "first.Awake", "first.OnEnable", "second.Awake",
                               "second.OnEnable"}));
    // At once, the same steps in one go.
    built.clear();
    engine().loadSceneNow("Island");
    // loadSceneNow runs the steps in order before it returns, without a frame in between.
    EXPECT_EQ(built, (std::vector<std::string>{"one", "two", "three"}));
}

// However a component joins an object of a staged load (in the object's step, in a later step,
// between steps, or from another's Awake at the switch), it wakes with the scene, once.
TEST_F(Scenes, EveryComponentOfAStagedLoadsObjectsWakesAtTheSwitch) {
    GameObject* events = nullptr;
    SceneManager::registerScene("Island", 2,
                                SceneSteps{[&](Scene&) {
                                               events = GameObject::create("events");
                                               recorder(events, "system", false);
                                               recorder(events, "sameStep", false);
                                               Recorder* hud = recorder(object("hud"), {}, false);
                                               hud->onHook = [&](std::string_view hook) {
                                                   // The events object is awake by now, being built
                                                   // before hud, so this component wakes at once, in
                                                   // the middle of hud's own Awake; the expected log
                                                   // has it between hud.Awake and hud.OnEnable.
                                                   if (hook == "Awake") recorder(events, "fromAwake", false);
                                               };
                                           },
                                           [&](Scene&) { recorder(events, "laterStep", false); }, [](Scene&) {}});
    std::shared_ptr<AsyncOperation> op = SceneManager::loadSceneAsync("Island");
    ASSERT_NE(op, nullptr);
    for (int f = 0; f < 20 && !op->isDone(); ++f) {
        frames(1);
        // Frame index 1 has just run the second step, and the third is still to come.
        if (f == 1) recorder(events, "betweenSteps", false);
    }
    ASSERT_TRUE(op->isDone());
    HookLog woken = take();
    // The lobby's closing lines are not the subject here.
    std::erase_if(woken, [](const std::string& line) { return line.starts_with("lobby."); });
    EXPECT_EQ(woken, (HookLog{"system.Awake", "system.OnEnable", "sameStep.Awake", "sameStep.OnEnable",
                              "laterStep.Awake", "laterStep.OnEnable", "betweenSteps.Awake", "betweenSteps.OnEnable",
                              "hud.Awake", "fromAwake.Awake", "fromAwake.OnEnable", "hud.OnEnable"}));
    frames(1);
    for (const char* label : {"system", "sameStep", "laterStep", "betweenSteps", "fromAwake"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(count(std::string(label) + ".Start"), 1);
    }
}

TEST_F(Scenes, AStepThatFailsEndsTheLoadAndTheRunningSceneStays) {
    SceneManager::registerScene("Broken", 2,
                                SceneSteps{[&](Scene&) { recorder(object("half"), {}, false); },
                                           [](Scene&) { throw std::runtime_error("the island file is damaged"); }});
    std::shared_ptr<AsyncOperation> op = SceneManager::loadSceneAsync("Broken");
    // Done means finished, not succeeded: a failed load also ends here, and error() tells the two
    // apart.
    for (int f = 0; f < 20 && !op->isDone(); ++f) frames(1);
    ASSERT_TRUE(op->isDone());
    // The exception's text is handed on through the operation; it does not escape from the frame
    // that ran the step.
    EXPECT_EQ(op->error(), "the island file is damaged");
    frames(2);
    EXPECT_EQ(SceneManager::activeScene().name(), "Lobby");
    EXPECT_NE(GameObject::find("lobby"), nullptr);
    EXPECT_EQ(GameObject::find("half"), nullptr);
    EXPECT_TRUE(take().empty());  // the half-built scene never woke; the lobby ran on
    // A later load goes ahead as ever.
    EXPECT_EQ(loadArenaAsync().back(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene().name(), "Arena");
}

}  // namespace
}  // namespace kestrel::engine
