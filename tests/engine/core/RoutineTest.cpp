/*
 * Checks when routines start, resume and end, and that their coroutine frames are freed. A test
 * component offers routines that append lines such as t1@1, a tag and the frame number, to the
 * fixture's log; the tests start them, run a number of engine frames and compare the log. Some
 * routines also carry counting objects as argument and local, so a count of zero shows that their
 * frames were destroyed. A routine's first segment runs within startRoutine, later ones within
 * engine frames, and stopping, deactivation, destruction or a scene load ends it for good.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

using coretest::CoreTest;
using coretest::HookLog;

// Counts itself, so a test can tell that a routine's frame (arguments and locals) is gone.
struct Alive {
    static inline int count = 0;
    Alive() { ++count; }
    // Counts copies as well, since the argument's copy in the frame is destroyed like any other
    // object; without this the count would drop below zero.
    Alive(const Alive&) { ++count; }
    ~Alive() { --count; }
};

// An operation the test finishes by hand, by setting done.
class FakeOperation final : public AsyncOperation {
public:
    bool isDone() const override { return done; }
    bool done = false;
};

class Runner : public Component {
public:
    explicit Runner(HookLog& log) : log_(&log) {}

    // Routines take an Alive by value: its copy lives in the frame, like any argument.

    /// Logs tag0, tag1, ... one per frame, `segments` in all (0: forever).
    Routine ticks(std::string tag, int segments, Alive) {
        Alive local;
        // The wait comes before every tag but the first, so the last tag and the end of the
        // routine fall in one frame: with 3 segments started at frame 0, it ends in frame 2.
        for (int i = 0; segments == 0 || i < segments; ++i) {
            if (i > 0) co_await wait::nextFrame();
            note(tag + std::to_string(i));
        }
    }
    Routine afterSeconds(std::string tag, float s) {
        co_await wait::seconds(s);
        note(tag);
    }
    Routine afterNextFrame(std::string tag) {
        co_await wait::nextFrame();
        note(tag);
    }
    Routine afterFlag(std::string tag, std::shared_ptr<bool> flag) {
        // The test keeps its own pointer to the same bool and can flip it while the routine is
        // suspended.
        std::function<bool()> ready = [flag] { return *flag; };  // outside the co_await: see Routine.h
        co_await wait::until(ready);
        note(tag);
    }
    Routine afterRoutine(std::string tag, RoutineHandle other) {
        co_await wait::forRoutine(other);
        note(tag);
    }
    Routine afterOperation(std::string tag, std::shared_ptr<AsyncOperation> op) {
        co_await wait::forOperation(op);
        note(tag);
    }
    /// Deactivates its own object in segment `at`, then tries to go on.
    Routine deactivateSelf(int at, Alive) {
        Alive local;
        for (int i = 0;; ++i) {
            if (i > 0) co_await wait::nextFrame();
            note("seg" + std::to_string(i));
            if (i == at) {
                gameObject().setActive(false);
                // Still logged, because deactivation does not cut short a segment that is
                // executing. The routine ends at its next co_await, so with at = 2 the log stops
                // at after@2 and seg3 never comes.
                note("after");
            }
        }
    }
    /// Starts a routine that deactivates this object in its first segment.
    Routine startsDeactivator(Alive) {
        Alive local;
        startRoutine(deactivateSelf(0, Alive{}));
        note("outer");
        // Never gets past this wait: the nested routine has already deactivated the object both
        // run on.
        co_await wait::nextFrame();
        note("outer resumed");
    }

    void note(const std::string& what) { log_->push_back(what + "@" + std::to_string(Time::frameCount())); }

private:
    HookLog* log_;
};

class Routines : public CoreTest {
protected:
    Routines() { Alive::count = 0; }  // not in SetUp: restart() runs it between rows
    void TearDown() override {
        // Has to come first: routines still suspended at the end of a test hold their Alives until
        // the base class has torn down the engine.
        CoreTest::TearDown();
        EXPECT_EQ(Alive::count, 0) << "a routine frame outlived the engine";
    }
    Runner* runner(GameObject* o = nullptr) { return (o ? o : object("runner"))->addComponent<Runner>(log); }
    bool running(RoutineHandle h) { return engine().routineRunning(h); }
};

TEST_F(Routines, FirstSegmentRunsInsideStartRoutine) {
    Runner* r = runner();
    RoutineHandle h = r->startRoutine(r->ticks("t", 3, Alive{}));
    EXPECT_EQ(take(), (HookLog{"t0@0"}));
    EXPECT_TRUE(running(h));
    // The third frame adds no line, as the routine ended in the second.
    frames(3);
    EXPECT_EQ(take(), (HookLog{"t1@1", "t2@2"}));
    EXPECT_FALSE(running(h));
    EXPECT_EQ(Alive::count, 0);
}

TEST_F(Routines, StartedInUpdateResumeInTheNextFrame) {
    class Starter : public Runner {
    public:
        using Runner::Runner;
        void Update() override {
            // Runs in frame 1's Update, so t0 is logged there; the wait must last until frame 2
            // and not end later in frame 1.
            if (!started) startRoutine(ticks("t", 2, Alive{}));
            started = true;
        }
        bool started = false;
    };
    object("o")->addComponent<Starter>(log);
    frames(3);
    EXPECT_EQ(take(), (HookLog{"t0@1", "t1@2"}));
}

TEST_F(Routines, WaitsResumeOnTheFirstFrameTheyAreOver) {
    struct Row {
        const char* name;
        std::function<Routine(Runner&)> make;
        int frame;  // at 60 frames a second, from time 0
    };
    // 0.05 s is 3 frames of 1/60 s and 0.2 s is 12; a wait that is over at once still costs one
    // frame.
    const Row rows[] = {
        {"nextFrame", [](Runner& r) { return r.afterNextFrame("x"); }, 1},
        {"seconds(0)", [](Runner& r) { return r.afterSeconds("x", 0.0f); }, 1},
        {"seconds(0.05)", [](Runner& r) { return r.afterSeconds("x", 0.05f); }, 3},
        {"seconds(0.2)", [](Runner& r) { return r.afterSeconds("x", 0.2f); }, 12},
        {"until already true", [](Runner& r) { return r.afterFlag("x", std::make_shared<bool>(true)); }, 1},
        {"null operation", [](Runner& r) { return r.afterOperation("x", nullptr); }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Runner* r = runner();
        r->startRoutine(row.make(*r));
        // One frame short of the expected one, to catch a wait that ends too early.
        frames(row.frame - 1);
        EXPECT_TRUE(log.empty());
        frames(1);
        EXPECT_EQ(take(), (HookLog{"x@" + std::to_string(row.frame)}));
        // Sets the frame count and time back to 0, which the next row's numbers rely on.
        restart();
    }
}

TEST_F(Routines, UntilAndForOperationResumeTheFrameAfterTheConditionTurnsTrue) {
    Runner* r = runner();
    auto flag = std::make_shared<bool>(false);
    auto op = std::make_shared<FakeOperation>();
    r->startRoutine(r->afterFlag("flag", flag));
    r->startRoutine(r->afterOperation("op", op));
    frames(5);
    EXPECT_TRUE(log.empty());
    *flag = true;
    // Both conditions change between frames 5 and 6, so frame 6 is the first to see it.
    op->done = true;
    frames(1);
    EXPECT_EQ(take(), (HookLog{"flag@6", "op@6"}));
}

TEST_F(Routines, ForRoutineWaitsUntilTheOtherEndsOrIsStopped) {
    Runner* r = runner();
    RoutineHandle finishing = r->startRoutine(r->ticks("f", 3, Alive{}));
    RoutineHandle stopped = r->startRoutine(r->ticks("s", 0, Alive{}));
    r->startRoutine(r->afterRoutine("after f", finishing));
    r->startRoutine(r->afterRoutine("after s", stopped));
    frames(4);
    // The routine f ends in frame 2, and the one waiting for it still resumes in that frame, after
    // f2 and s2. The one waiting for s is held until stopRoutine, as s has no end of its own.
    EXPECT_EQ(take(), (HookLog{"f0@0", "s0@0", "f1@1", "s1@1", "f2@2", "s2@2", "after f@2", "s3@3", "s4@4"}));
    r->stopRoutine(stopped);
    frames(1);
    EXPECT_EQ(take(), (HookLog{"after s@5"}));
}

TEST_F(Routines, StopForGoodWhenTheObjectIsDeactivatedOrDestroyed) {
    struct Row {
        const char* name;
        std::function<void(Runner&, RoutineHandle)> act;
        int lastTick;  // acted on between frames 3 and 4
        bool reactivate;
    };
    const Row rows[] = {
        {"object deactivated", [](Runner& r, RoutineHandle) { r.gameObject().setActive(false); }, 3, true},
        {"parent deactivated", [](Runner& r, RoutineHandle) { r.transform().parent()->gameObject().setActive(false); },
         3, true},
        {"stopRoutine", [](Runner& r, RoutineHandle h) { r.stopRoutine(h); }, 3, false},
        {"stopAllRoutines", [](Runner& r, RoutineHandle) { r.stopAllRoutines(); }, 3, false},
        // Destruction waits for the end of the frame, so that frame's routine phase still runs.
        {"object destroyed", [](Runner& r, RoutineHandle) { GameObject::destroy(&r.gameObject()); }, 4, false},
        {"component destroyed", [](Runner& r, RoutineHandle) { GameObject::destroy(&r); }, 4, false},
        {"parent destroyed",
         [](Runner& r, RoutineHandle) { GameObject::destroy(&r.transform().parent()->gameObject()); }, 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* parent = object("parent");
        GameObject* o = object("o", true, &parent->transform());
        Runner* r = runner(o);
        RoutineHandle h = r->startRoutine(r->ticks("t", 0, Alive{}));
        frames(3);
        row.act(*r, h);
        frames(3);
        EXPECT_EQ(log.back(), "t" + std::to_string(row.lastTick) + "@" + std::to_string(row.lastTick));
        // After a destruction row r points to a component that is gone, so this check goes through
        // the engine with the handle alone.
        EXPECT_FALSE(running(h));
        EXPECT_EQ(Alive::count, 0);
        // Both are switched on, whichever the row switched off; the log must still end with t3@3
        // because the routine is gone, not paused.
        if (row.reactivate) {
            parent->setActive(true);
            o->setActive(true);
            frames(3);
            EXPECT_EQ(log.back(), "t3@3") << "restarted on reactivation";
        }
        restart();
    }
}

TEST_F(Routines, KeepRunningWhileTheComponentIsDisabled) {
    Runner* r = runner();
    RoutineHandle h = r->startRoutine(r->ticks("t", 0, Alive{}));
    // Only the component is disabled; its object stays active, and that is what routines depend
    // on.
    r->setEnabled(false);
    frames(2);
    EXPECT_EQ(take(), (HookLog{"t0@0", "t1@1", "t2@2"}));
    EXPECT_TRUE(running(h));
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    struct Row {
        const char* name;
        std::function<GameObject*()> make;
    };
    const Row rows[] = {
        {"built inactive", [this] { return object("o", false); }},
        {"deactivated",
         [this] {
             GameObject* o = object("o");
             o->setActive(false);
             return o;
         }},
        {"under an inactive parent", [this] { return object("o", true, &object("parent", false)->transform()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Runner* r = runner(row.make());
        RoutineHandle h = r->startRoutine(r->ticks("t", 0, Alive{}));
        // The routine's frame already exists, with its Alive argument, when startRoutine refuses
        // it, so refusing has to free it as well: an empty handle and a count of zero.
        EXPECT_FALSE(h);
        EXPECT_EQ(Alive::count, 0);
        frames(2);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(Routines, TimedWaitsFreezeAtTimeScaleZeroOtherWaitsDoNot) {
    Runner* r = runner();
    auto flag = std::make_shared<bool>(false);
    r->startRoutine(r->afterSeconds("seconds", 0.1f));
    r->startRoutine(r->afterNextFrame("nextFrame"));
    r->startRoutine(r->afterFlag("until", flag));
    Time::setTimeScale(0.0f);
    frames(3);
    *flag = true;
    // The flag was set after frame 3, hence until@4. This call ends with frame 63, and the timed
    // wait has not advanced; at scale 1 its 0.1 s take 6 more frames, up to 69.
    frames(60);
    EXPECT_EQ(take(), (HookLog{"nextFrame@1", "until@4"}));
    Time::setTimeScale(1.0f);
    frames(5);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(take(), (HookLog{"seconds@69"}));
}

TEST_F(Routines, DeactivatingItsOwnObjectEndsTheRoutineSafely) {
    struct Row {
        const char* name;
        int at;  // segment that deactivates
        HookLog expected;
    };
    const Row rows[] = {
        {"in the first segment", 0, {"seg0@0", "after@0"}},
        {"in a later segment", 2, {"seg0@0", "seg1@1", "seg2@2", "after@2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Runner* r = runner();
        RoutineHandle h = r->startRoutine(r->deactivateSelf(row.at, Alive{}));
        frames(5);
        EXPECT_EQ(take(), row.expected);
        EXPECT_FALSE(running(h));
        EXPECT_EQ(Alive::count, 0);
        // Activating the object again must not revive the routine.
        r->gameObject().setActive(true);
        frames(2);
        EXPECT_TRUE(log.empty());
        restart();
    }
}

TEST_F(Routines, ANestedRoutineDeactivatingTheObjectEndsBoth) {
    Runner* r = runner();
    RoutineHandle outer = r->startRoutine(r->startsDeactivator(Alive{}));
    EXPECT_EQ(take(), (HookLog{"seg0@0", "after@0", "outer@0"}));
    // Both routines are already gone when startRoutine returns, without a frame in between.
    EXPECT_FALSE(running(outer));
    EXPECT_EQ(Alive::count, 0);
    frames(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(Routines, FramesLeftRunningAreFreedWithTheEngine) {
    Runner* r = runner();
    r->startRoutine(r->ticks("t", 0, Alive{}));
    r->startRoutine(r->afterFlag("never", std::make_shared<bool>(false)));
    GameObject* keeper = object("keeper");
    keeper->keepAlive();
    Runner* k = runner(keeper);
    k->startRoutine(k->ticks("k", 0, Alive{}));
    frames(2);
    // Two endless ticks routines with an argument and a local each; afterFlag carries no Alive.
    EXPECT_EQ(Alive::count, 4);
    engine_.reset();
    EXPECT_EQ(Alive::count, 0);
}

TEST_F(Routines, KeepAliveRoutineSurvivesASceneLoadASceneRoutineEnds) {
    SceneManager::registerScene("Next", 1, [](Scene&) {});
    GameObject* keeper = object("keeper");
    keeper->keepAlive();
    Runner* k = runner(keeper);
    Runner* s = runner(object("scene object"));
    RoutineHandle kept = k->startRoutine(k->ticks("k", 0, Alive{}));
    RoutineHandle ended = s->startRoutine(s->ticks("s", 0, Alive{}));
    frames(2);
    engine().loadSceneNow("Next");
    // The load itself ends it, before another frame runs.
    EXPECT_FALSE(running(ended));
    EXPECT_EQ(Alive::count, 2);  // the kept routine's argument and local
    // Drops the lines up to the load; the frame count runs on across it, so the next are k3 and
    // k4.
    take();
    frames(2);
    EXPECT_EQ(take(), (HookLog{"k3@3", "k4@4"}));
    EXPECT_TRUE(running(kept));
}

}  // namespace
}  // namespace kestrel::engine
