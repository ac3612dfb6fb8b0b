/*
 * Pins down when component hooks run and in what order, through activation, frames, scene loads,
 * prefab copies and destruction. Many tests attach recorders, act, advance some frames and compare
 * the shared log with an exact list; taking the log empties it, so each comparison covers only
 * what happened since the last one. Activation runs its hooks inside the call, Start waits for a
 * frame, and destruction waits for the end of one. Some expected lists also depend on the frame
 * number, because not every frame has a physics step.
 */
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

using coretest::CoreTest;
using coretest::HookLog;
using coretest::Recorder;

// The one-instance pattern the game uses: published in Awake, cleared by its own destruction.
class Unique : public Component {
public:
    // Static, so it outlives the objects and engine of a single test.
    static inline Unique* Obj = nullptr;
    void Awake() override { Obj = this; }
    void OnDestroy() override {
        // The comparison keeps an older instance, destroyed late, from clearing the pointer to a
        // newer one.
        if (Obj == this) Obj = nullptr;
    }
};

class Lifecycle : public CoreTest {
protected:
    // Resets the pointer after the base teardown, so a test that leaves an instance behind cannot
    // affect the next one.
    void TearDown() override {
        CoreTest::TearDown();
        Unique::Obj = nullptr;
    }
};

TEST_F(Lifecycle, ObjectBuiltInactiveIsCreatedOnFirstActivation) {
    struct Row {
        const char* name;
        bool inactiveParent;  // else the object itself is built inactive
    };
    // Exactly one of the two objects is built inactive in each row. Either one is enough to hold
    // back the hooks of the child object.
    for (const Row& row : {Row{"object inactive", false}, Row{"parent inactive", true}}) {
        SCOPED_TRACE(row.name);
        GameObject* parent = object("parent", !row.inactiveParent);
        GameObject* o = object("o", row.inactiveParent, &parent->transform());
        Unique* unique = o->addComponent<Unique>();
        recorder(o, {}, false);
        GameObject* switched = row.inactiveParent ? parent : o;

        frames(3);
        EXPECT_EQ(Unique::Obj, nullptr);
        EXPECT_TRUE(log.empty());

        switched->setActive(true);
        EXPECT_EQ(Unique::Obj, unique);
        EXPECT_EQ(take(), (HookLog{"o.Awake", "o.OnEnable"}));  // inside the call, no Start yet
        frames(1);
        EXPECT_EQ(take(), (HookLog{"o.Start"}));

        // The parent is destroyed in both rows and takes the object with it, whichever of the two
        // was switched on.
        GameObject::destroy(parent);
        frames(1);
        EXPECT_EQ(Unique::Obj, nullptr);
        EXPECT_EQ(take(), (HookLog{"o.OnDisable", "o.OnDestroy"}));
    }
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstStepAndNotOnReactivation) {
    frames(1);  // the next frame runs one physics step
    GameObject* o = object("a");
    recorder(o);
    EXPECT_EQ(take(), (HookLog{"a.Awake", "a.OnEnable"}));
    frames(1);
    EXPECT_EQ(take(), (HookLog{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    o->setActive(false);
    EXPECT_EQ(take(), (HookLog{"a.OnDisable"}));
    frames(2);
    EXPECT_TRUE(log.empty());
    // Enabling repeats with each activation, but Awake and Start do not: the frame after this goes
    // straight to the physics step.
    o->setActive(true);
    EXPECT_EQ(take(), (HookLog{"a.OnEnable"}));
    frames(1);
    EXPECT_EQ(take(), (HookLog{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Logs every phase of the frame it takes part in.
class PhaseProbe : public Component {
public:
    explicit PhaseProbe(HookLog& log) : log_(&log) {}
    void Start() override {
        // With delay and interval both zero, the call is still not made in the frame that ran
        // Start. It is first heard in the next frame, and once in it.
        invokeRepeating("tick", 0.0f, 0.0f, [this] { log_->push_back("timed"); });
        startRoutine(everyFrame());
    }
    void FixedUpdate() override { log_->push_back("FixedUpdate"); }
    void Update() override { log_->push_back("Update"); }
    void LateUpdate() override { log_->push_back("LateUpdate"); }

private:
    Routine everyFrame() {
        while (true) {
            // Waiting before logging keeps the routine out of the frame that started it.
            co_await wait::nextFrame();
            log_->push_back("routine");
        }
    }
    HookLog* log_;
};

TEST_F(Lifecycle, FrameRunsStepsThenTimedCallsThenUpdateThenRoutinesThenLateUpdate) {
    object("probe")->addComponent<PhaseProbe>(log);
    frames(1);  // Start schedules; the first frame has no physics step
    EXPECT_EQ(take(), (HookLog{"Update", "LateUpdate"}));
    frames(1);
    EXPECT_EQ(take(), (HookLog{"FixedUpdate", "timed", "Update", "routine", "LateUpdate"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowGameTime) {
    struct Row {
        float timeScale;
        int steps;  // over one second of frames
        int mostPerFrame;
    };
    // One second of game time holds 50 steps. At normal speed the 60 frames therefore include 10
    // without a step; at double speed 100 steps are spread over 60 frames, which needs two in some
    // of them. At scale zero the steps stop, but Update still runs in all 60 frames.
    for (const Row& row : {Row{1.0f, 50, 1}, Row{2.0f, 100, 2}, Row{0.0f, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << row.timeScale);
        Time::setTimeScale(row.timeScale);
        recorder(object("a"), {}, true);
        // Drops the Awake and OnEnable lines; only the lines of the coming frames are counted.
        take();
        int most = 0;
        for (int f = 0; f < 60; ++f) {
            frames(1);
            most = std::max(most, engine().physicsStepsLastFrame());
        }
        EXPECT_EQ(count("a.FixedUpdate"), row.steps);
        EXPECT_EQ(count("a.Update"), 60);
        EXPECT_EQ(most, row.mostPerFrame);
        take();
        // Gives the next row a new engine, so that its frames and steps are counted from zero
        // again.
        restart();
    }
}

TEST_F(Lifecycle, SceneLoadAwakesEveryObjectBeforeAnyStart) {
    // The object built inactive gets no hooks, so its name must be absent from every expected
    // list.
    SceneManager::registerScene("Level", 1, [this](Scene&) {
        recorder(object("a"), {}, false);
        GameObject* b = object("b");
        recorder(b, {}, false);
        recorder(object("c", true, &b->transform()), {}, false);
        recorder(object("hidden", false), {}, false);
    });
    struct Row {
        const char* name;
        std::function<void()> load;
    };
    const Row rows[] = {
        {"loadSceneNow", [this] { engine().loadSceneNow("Level"); }},
        {"loadScene then a frame",
         [this] {
             SceneManager::loadScene("Level");
             frames(1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine().loadSceneNow("Level");  // a started scene to leave, so every row starts alike
        frames(1);
        take();
        row.load();
        // Removes the farewell lines of the scene being left, which land in the same log, so that
        // only the hooks of the new scene are compared.
        log.erase(
            std::remove_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.ends_with("OnDisable") || l.ends_with("OnDestroy"); }),
            log.end());
        // For the deferred load this also shows that the frame which loads the scene runs no Start
        // in it; those wait for the following frame.
        EXPECT_EQ(take(), (HookLog{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
        frames(1);
        EXPECT_EQ(take(), (HookLog{"a.Start", "b.Start", "c.Start"}));
    }
}

TEST_F(Lifecycle, PrefabCopyAwakesInsideInstantiateAtItsPose) {
    Vec3 seenAt{0.0f};
    Resources::registerPrefab("Props/Crate", [&](GameObject& root) {
        Recorder* r = recorder(&root, "crate", false);
        // The hook is set after the recorder was added, yet it must still catch Awake. That works
        // only because components added while a prefab is being built wake after the build
        // function has returned.
        r->onHook = [&seenAt, r](std::string_view hook) {
            if (hook == "Awake") seenAt = r->transform().position();
        };
        recorder(GameObject::create("Lid", &root.transform()), "lid", false);
    });
    const Vec3 pos(4.0f, 1.0f, -2.0f);
    const Quat rot = math::euler(0.0f, 90.0f, 0.0f);

    GameObject* copy = Resources::instantiate("Props/Crate", pos, rot);
    ASSERT_NE(copy, nullptr);
    // The copy is named after the last part of the prefab path, with a suffix added.
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(take(), (HookLog{"crate.Awake", "crate.OnEnable", "lid.Awake", "lid.OnEnable"}));
    // The variable began at zero, so a match shows both that Awake was caught and that the pose
    // was already set by then.
    EXPECT_TRUE(math::approxEqual(seenAt, pos));
    EXPECT_NEAR(math::angle(copy->transform().rotation(), rot), 0.0f, 1e-3f);
    EXPECT_NE(copy->transform().find("Lid"), nullptr);
    frames(1);
    EXPECT_EQ(take(), (HookLog{"crate.Start", "lid.Start"}));

    // A path that was never registered gives null.
    EXPECT_EQ(Resources::instantiate("Props/Missing", pos, rot), nullptr);
}

TEST_F(Lifecycle, DeactivatingInsideOwnHookSkipsItsRemainingHooks) {
    // a and b share the object, c is its child; a deactivates the object from one of its hooks.
    const HookLog born{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"};
    const HookLog started{"a.Start", "b.Start", "c.Start"};
    const HookLog stepped{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate"};
    const HookLog updated{"a.Update", "b.Update", "c.Update"};
    const HookLog disabled{"a.OnDisable", "b.OnDisable", "c.OnDisable"};
    auto join = [](std::initializer_list<HookLog> parts) {
        HookLog all;
        for (const HookLog& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Row {
        const char* hook;
        HookLog expected;  // activation plus one frame
    };
    // Leaving in Awake means that nothing was enabled, so there is no OnDisable, and b and c never
    // wake. Leaving in OnEnable disables only a, the one component enabled so far. From Start on
    // all three are enabled, so all three get OnDisable, but b and c miss the rest of the current
    // phase.
    const Row rows[] = {
        {"Awake", {"a.Awake"}},
        {"OnEnable", {"a.Awake", "a.OnEnable", "a.OnDisable"}},
        {"Start", join({born, {"a.Start"}, disabled})},
        {"FixedUpdate", join({born, started, {"a.FixedUpdate"}, disabled})},
        {"Update", join({born, started, stepped, {"a.Update"}, disabled})},
        {"LateUpdate", join({born, started, stepped, updated, {"a.LateUpdate"}, disabled})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hook);
        // At 60 frames a second, frames 1, 7, 13... run no physics step; the frame below runs one.
        while (engine().frameCount() % 6 == 0) frames(1);
        GameObject* o = object(row.hook, false);
        Recorder* a = recorder(o, "a");
        recorder(o, "b");
        recorder(object("child", true, &o->transform()), "c");
        // The recorder logs a hook before calling this function, so the line of the hook itself
        // comes ahead of the OnDisable lines it causes.
        a->onHook = [o, &row](std::string_view hook) {
            if (hook == row.hook) o->setActive(false);
        };
        o->setActive(true);
        frames(1);
        EXPECT_EQ(take(), row.expected);
        // A further frame must stay silent, which shows that no skipped hook was merely postponed.
        frames(1);
        EXPECT_TRUE(log.empty());
        GameObject::destroy(o);
        frames(1);
        take();
    }
}

TEST_F(Lifecycle, DestroyRunsOnDisableThenOnDestroyOnceAndOnlyAfterAwake) {
    struct Row {
        const char* name;
        bool builtInactive;
        bool deactivatedFirst;
        int destroyCalls;
        HookLog expected;
    };
    // Each list holds only what destruction itself adds. The object deactivated earlier has
    // already had its OnDisable, and one that never woke gets neither hook.
    const Row rows[] = {
        {"active", false, false, 1, {"o.OnDisable", "o.OnDestroy"}},
        {"destroyed twice", false, false, 2, {"o.OnDisable", "o.OnDestroy"}},
        {"deactivated after Awake", false, true, 1, {"o.OnDestroy"}},
        {"never activated", true, false, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* o = object("o", !row.builtInactive);
        Recorder* r = recorder(o, {}, false);
        frames(1);
        if (row.deactivatedFirst) o->setActive(false);
        // Discards the creation lines and, in the deactivated row, the OnDisable that was logged
        // just before.
        take();
        Ref<GameObject> objectRef(o);
        Ref<Recorder> componentRef(r);

        for (int i = 0; i < row.destroyCalls; ++i) GameObject::destroy(o);
        EXPECT_TRUE(log.empty());  // deferred to the end of the frame
        EXPECT_TRUE(objectRef);
        // A lookup by name misses the object at once, while references to it stay valid until the
        // frame ends.
        EXPECT_EQ(GameObject::find("o"), nullptr);
        frames(1);
        EXPECT_EQ(take(), row.expected);
        EXPECT_FALSE(objectRef);
        EXPECT_FALSE(componentRef);
        frames(1);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = object("parent");
    recorder(parent, {}, false);
    GameObject* child = object("child", true, &parent->transform());
    recorder(child, {}, false);
    Ref<GameObject> childRef(child);
    take();

    GameObject::destroy(parent);
    frames(1);
    HookLog got = take();
    // Only the child's own lines are checked, each exactly once and in order. How they interleave
    // with the parent's lines is left open.
    EXPECT_EQ(std::count(got.begin(), got.end(), "child.OnDisable"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "child.OnDestroy"), 1);
    EXPECT_LT(std::find(got.begin(), got.end(), "child.OnDisable") - got.begin(),
              std::find(got.begin(), got.end(), "child.OnDestroy") - got.begin());
    EXPECT_FALSE(childRef);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheRest) {
    GameObject* o = object("o");
    Recorder* a = recorder(o, "a", false);
    Recorder* b = recorder(o, "b", false);
    Ref<Recorder> aRef(a);
    frames(1);
    take();

    // Destroys a single component, not its object. Lookups skip it immediately, but its hooks run
    // and it leaves the component list only at the end of the frame.
    GameObject::destroy(a);
    EXPECT_EQ(o->getComponent<Recorder>(), b);  // reads as gone at once
    EXPECT_TRUE(aRef);
    frames(1);
    EXPECT_EQ(take(), (HookLog{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(aRef);
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_TRUE(b->isActiveAndEnabled());
}

TEST_F(Lifecycle, DelayedDestroyHonoursTheEarliestRequest) {
    struct Row {
        std::vector<float> delays;
        int framesAlive;  // after the requests; the next frame destroys it
    };
    // At 60 frames a second, 0.2 s is 12 frames: the object survives 11 and goes in the twelfth,
    // whichever order the two requests came in. In the same way 0.05 s is 3 frames, so it survives
    // 2. A zero delay beats an earlier, longer one and takes effect in the very next frame.
    const Row rows[] = {
        {{0.5f, 0.2f}, 11},
        {{0.2f, 0.5f}, 11},
        {{0.5f, 0.0f}, 0},
        {{0.05f}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "first delay " << row.delays.front() << ", " << row.delays.size() << " requests");
        frames(1);
        GameObject* o = object("o");
        Ref<GameObject> ref(o);
        for (float d : row.delays) GameObject::destroy(o, d);
        frames(row.framesAlive);
        EXPECT_TRUE(ref);
        frames(1);
        EXPECT_FALSE(ref);
    }
}

TEST_F(Lifecycle, DisabledComponentGetsNoPerFrameCalls) {
    frames(1);  // frames 2 to 6 run one physics step each
    GameObject* o = object("o");
    Recorder* a = recorder(o, "a");
    recorder(o, "b");
    // Switched off before any frame has run for it, so its Start is still owed when it is enabled
    // again.
    a->setEnabled(false);
    EXPECT_EQ(take(), (HookLog{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnDisable"}));
    frames(3);
    for (const std::string& line : take()) EXPECT_FALSE(line.starts_with("a.")) << line;

    a->setEnabled(true);
    EXPECT_EQ(take(), (HookLog{"a.OnEnable"}));
    frames(1);
    // Start waited for the first enable; a runs before b in every phase (creation order).
    EXPECT_EQ(take(), (HookLog{"a.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                               "b.LateUpdate"}));
    a->setEnabled(false);
    a->setEnabled(true);
    frames(1);
    // Once Start has run, switching the component off and on again does not bring it back.
    EXPECT_EQ(count("a.Start"), 0);
}

// Carries nothing; it only gives the search by type something to find.
class Marker : public Component {};

// Looks around from its Awake, as game code commonly does.
class Finder : public Component {
public:
    void Awake() override {
        childMarker = gameObject().getComponentInChildren<Marker>();
        later = GameObject::find("later");
    }
    Marker* childMarker = nullptr;
    GameObject* later = nullptr;
};

TEST_F(Lifecycle, AwakeSeesEverythingItsActivationBringsToLife) {
    struct Row {
        const char* name;
        std::function<GameObject*()> build;  // returns the object carrying the Finder
    };
    // The Finder is attached before the child exists, so an Awake that ran during the build would
    // find no marker.
    auto fill = [](GameObject& root) {
        root.addComponent<Finder>();
        GameObject::create("child", &root.transform())->addComponent<Marker>();
    };
    Resources::registerPrefab("Props/Finder", fill);
    SceneManager::registerScene("Level", 1, [&fill](Scene&) {
        fill(*GameObject::create("finder"));
        GameObject::create("later");
    });
    // What Awake may rely on differs per row. A scene load wakes its objects after the whole
    // build, so "later" may be created last. Instantiating wakes the copy inside the call, so
    // there "later" has to exist beforehand.
    const Row rows[] = {
        {"activation",
         [&] {
             GameObject* o = object("finder", false);
             fill(*o);
             object("later");
             o->setActive(true);
             return o;
         }},
        {"prefab copy",
         [] {
             GameObject::create("later");
             return Resources::instantiate("Props/Finder", math::kZero, math::kIdentity);
         }},
        {"scene load",
         [this] {
             engine().loadSceneNow("Level");
             return GameObject::find("finder");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine().loadSceneNow("Level");  // clears the previous row
        // The load just above also creates its own "finder" and "later". They are destroyed and a
        // frame is run to carry that out, so that lookups in this row cannot hit leftovers.
        for (GameObject* o : SceneManager::activeScene().rootObjects()) GameObject::destroy(o);
        frames(1);
        GameObject* o = row.build();
        ASSERT_NE(o, nullptr);
        auto* finder = o->getComponent<Finder>();
        EXPECT_EQ(finder->childMarker, o->transform().find("child")->gameObject().getComponent<Marker>());
        EXPECT_EQ(finder->later, GameObject::find("later"));
        // Needed next to the comparison above, which would also hold if both lookups had returned
        // null.
        EXPECT_NE(finder->later, nullptr);
    }
}

}  // namespace
}  // namespace kestrel::engine
