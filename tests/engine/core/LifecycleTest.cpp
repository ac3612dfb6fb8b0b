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
    static inline Unique* Obj = nullptr;
    void Awake() override { Obj = this; }
    void OnDestroy() override {
        if (Obj == this) Obj = nullptr;
    }
};

class Lifecycle : public CoreTest {
protected:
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
        invokeRepeating("tick", 0.0f, 0.0f, [this] { log_->push_back("timed"); });
        startRoutine(everyFrame());
    }
    void FixedUpdate() override { log_->push_back("FixedUpdate"); }
    void Update() override { log_->push_back("Update"); }
    void LateUpdate() override { log_->push_back("LateUpdate"); }

private:
    Routine everyFrame() {
        while (true) {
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
        int steps;         // over one second of frames
        int mostPerFrame;
    };
    for (const Row& row : {Row{1.0f, 50, 1}, Row{2.0f, 100, 2}, Row{0.0f, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << row.timeScale);
        SetUp();  // a fresh engine per row: clocks start at zero
        Time::setTimeScale(row.timeScale);
        recorder(object("a"), {}, true);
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
    }
}

TEST_F(Lifecycle, SceneLoadAwakesEveryObjectBeforeAnyStart) {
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
        {"loadScene then a frame", [this] {
             SceneManager::loadScene("Level");
             frames(1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine().loadSceneNow("Level");  // a scene to leave, so every row starts alike
        take();
        row.load();
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.ends_with("OnDisable") || l.ends_with("OnDestroy"); }),
                  log.end());
        EXPECT_EQ(take(), (HookLog{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
        frames(1);
        EXPECT_EQ(take(), (HookLog{"a.Start", "b.Start", "c.Start"}));
    }
}

TEST_F(Lifecycle, PrefabCopyAwakesInsideInstantiateAtItsPose) {
    Vec3 seenAt{0.0f};
    Resources::registerPrefab("Props/Crate", [&](GameObject& root) {
        Recorder* r = recorder(&root, "crate", false);
        r->onHook = [&seenAt, r](std::string_view hook) {
            if (hook == "Awake") seenAt = r->transform().position();
        };
        recorder(GameObject::create("Lid", &root.transform()), "lid", false);
    });
    const Vec3 pos(4.0f, 1.0f, -2.0f);
    const Quat rot = math::euler(0.0f, 90.0f, 0.0f);

    GameObject* copy = Resources::instantiate("Props/Crate", pos, rot);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(take(), (HookLog{"crate.Awake", "crate.OnEnable", "lid.Awake", "lid.OnEnable"}));
    EXPECT_TRUE(math::approxEqual(seenAt, pos));
    EXPECT_NEAR(math::angle(copy->transform().rotation(), rot), 0.0f, 1e-3f);
    EXPECT_NE(copy->transform().find("Lid"), nullptr);
    frames(1);
    EXPECT_EQ(take(), (HookLog{"crate.Start", "lid.Start"}));

    EXPECT_EQ(Resources::instantiate("Props/Missing", pos, rot), nullptr);
}

TEST_F(Lifecycle, DeactivatingInsideOwnHookSkipsItsRemainingHooks) {
    const HookLog born{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"};
    auto then = [&born](HookLog more) {
        HookLog all = born;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Row {
        const char* hook;
        HookLog expected;  // activation plus one frame
    };
    const Row rows[] = {
        {"Awake", {"a.Awake"}},
        {"OnEnable", {"a.Awake", "a.OnEnable", "a.OnDisable"}},
        {"Start", then({"a.Start", "a.OnDisable", "b.OnDisable"})},
        {"FixedUpdate", then({"a.Start", "b.Start", "a.FixedUpdate", "a.OnDisable", "b.OnDisable"})},
        {"Update", then({"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "a.OnDisable",
                         "b.OnDisable"})},
        {"LateUpdate", then({"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                             "a.LateUpdate", "a.OnDisable", "b.OnDisable"})},
    };
    frames(1);  // the frames below run one physics step each
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hook);
        GameObject* o = object(row.hook, false);
        Recorder* a = recorder(o, "a");
        recorder(o, "b");
        a->onHook = [o, &row](std::string_view hook) {
            if (hook == row.hook) o->setActive(false);
        };
        o->setActive(true);
        frames(1);
        EXPECT_EQ(take(), row.expected);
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
        take();
        Ref<GameObject> objectRef(o);
        Ref<Recorder> componentRef(r);

        for (int i = 0; i < row.destroyCalls; ++i) GameObject::destroy(o);
        EXPECT_TRUE(log.empty());  // deferred to the end of the frame
        EXPECT_TRUE(objectRef);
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
    const Row rows[] = {
        {{0.5f, 0.2f}, 11},
        {{0.2f, 0.5f}, 11},
        {{0.5f, 0.0f}, 0},
        {{0.05f}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "first delay " << row.delays.front() << ", " << row.delays.size()
                                          << " requests");
        frames(1);
        std::int64_t start = engine().frameCount();
        while ((start * 1000000) % 60 != 0) {  // a frame boundary on an exact multiple of 1/60 s
            frames(1);
            start = engine().frameCount();
        }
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
    frames(1);
    GameObject* o = object("o");
    Recorder* a = recorder(o, "a");
    recorder(o, "b");
    a->setEnabled(false);
    EXPECT_EQ(take(), (HookLog{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnDisable"}));
    frames(3);
    for (const std::string& line : take()) EXPECT_FALSE(line.starts_with("a.")) << line;

    a->setEnabled(true);
    EXPECT_EQ(take(), (HookLog{"a.OnEnable"}));
    frames(1);
    // Start waited for the first enable; b runs before a in every phase (creation order).
    EXPECT_EQ(take(), (HookLog{"a.Start", "b.FixedUpdate", "a.FixedUpdate", "b.Update", "a.Update", "b.LateUpdate",
                               "a.LateUpdate"}));
    a->setEnabled(false);
    a->setEnabled(true);
    frames(1);
    EXPECT_EQ(count("a.Start"), 0);
}

}  // namespace
}  // namespace kestrel::engine
