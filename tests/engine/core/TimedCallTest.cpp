/*
 * Steps the engine frame by frame and checks when one-shot and repeating timed calls on a
 * component run, in which order, and what ends them. Callbacks from the fixture's mark() append
 * "name@frame" to one shared log, so comparing that log pins order and timing together. Frames
 * last 1/60 s, so a delay of 0.1 s means frame 6. take() hands over the log and leaves it empty,
 * and restart() puts frame count and log back to their start, which lets table rows run one after
 * another with the same expected frame numbers.
 */
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

using coretest::CoreTest;
using coretest::HookLog;
using coretest::Recorder;

// Gives the timed calls a component to belong to and adds a routine, so both kinds of work can run
// on the same owner. It keeps only a pointer to the log, which must outlive the component.
class Target : public Component {
public:
    explicit Target(HookLog& log) : log_(&log) {}
    // Named like a timed call on purpose: cancelling that name must leave the routine alone.
    Routine tick() {
        // The entry is logged before the wait, so starting the routine can leave an entry before
        // any further frame has run. The loop has no exit, so the routine goes on until something
        // outside ends it.
        while (true) {
            log_->push_back("routine");
            co_await wait::nextFrame();
        }
    }

private:
    HookLog* log_;
};

class TimedCalls : public CoreTest {
protected:
    /// A callback that logs what@frame.
    std::function<void()> mark(std::string what) {
        // The frame number is read when the callback runs, not when mark() is called. The name is
        // copied into the lambda, but the log is reached through the fixture, so the callback must
        // not outlive it.
        return [this, what] { log.push_back(what + "@" + std::to_string(engine().frameCount())); };
    }
    // Without an object, each call creates a new one, so two calls give two separate owners.
    Target* target(GameObject* o = nullptr) { return (o ? o : object("target"))->addComponent<Target>(log); }
};

TEST_F(TimedCalls, FireOnTheFirstFrameTheirDelayHasPassed) {
    struct Row {
        float delay;
        // This is the delay times 60, with frame 1 as the earliest: 0.05 s gives 3, 0.2 s gives
        // 12, and 0 still waits for the first frame.
        int frame;  // at 60 frames a second, from time 0
    };
    for (const Row& row : {Row{0.0f, 1}, Row{0.05f, 3}, Row{0.2f, 12}, Row{1.0f, 60}}) {
        SCOPED_TRACE(::testing::Message() << "delay " << row.delay);
        Target* t = target();
        t->invoke("x", row.delay, mark("x"));
        // Stops one frame short, so a call that fires early is caught. For a delay of 0 this runs
        // no frame at all, and the next check shows that invoke() did not run the callback inline.
        frames(row.frame - 1);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(t->isInvoking("x"));
        frames(1);
        EXPECT_EQ(take(), (HookLog{"x@" + std::to_string(row.frame)}));
        EXPECT_FALSE(t->isInvoking("x"));
        frames(30);
        EXPECT_TRUE(log.empty());
        restart();
    }
}

TEST_F(TimedCalls, RepeatingCallFiresAfterItsDelayThenEveryPeriod) {
    // 0.1 s is 6 frames and 0.25 s is 15, so the runs fall on frames 6, 21 and 36. The next would
    // be frame 51, past the 40 that are run.
    target()->invokeRepeating("r", 0.1f, 0.25f, mark("r"));
    frames(40);
    EXPECT_EQ(take(), (HookLog{"r@6", "r@21", "r@36"}));
}

TEST_F(TimedCalls, ZeroDelayRunsNextFrameNeverInline) {
    const char* places[] = {"Start", "FixedUpdate", "Update", "LateUpdate", "timed call"};
    for (const char* place : places) {
        SCOPED_TRACE(place);
        HookLog hooks;
        GameObject* o = object("o");
        Recorder* r = o->addComponent<Recorder>(hooks, "o");
        std::int64_t scheduledAt = -1;
        auto schedule = [&, r] {
            // Hooks like Update come back every frame; only the first one may schedule, so that
            // exactly one "z" entry can be expected.
            if (scheduledAt >= 0) return;
            scheduledAt = engine().frameCount();
            r->invoke("z", 0.0f, mark("z"));
        };
        r->onHook = [&, place](std::string_view hook) {
            if (hook == place) schedule();
        };
        // This place is reached through another timed call, due after 0.3 s and so well within the
        // 30 frames, to cover scheduling while timed calls are being run.
        if (std::string_view(place) == "timed call") r->invoke("outer", 0.3f, schedule);
        frames(30);
        // Shows that the place was reached at all. An inline run would log scheduledAt itself
        // instead of the frame after it.
        EXPECT_GE(scheduledAt, 0);
        EXPECT_EQ(take(), (HookLog{"z@" + std::to_string(scheduledAt + 1)}));
        restart();
    }
}

TEST_F(TimedCalls, KeepFiringWhileTheObjectIsInactiveOrTheComponentDisabled) {
    struct Row {
        const char* name;
        // Runs before anything is scheduled, so the calls are made on an owner that is already
        // inactive or disabled.
        std::function<Target*()> prepare;
    };
    const Row rows[] = {
        {"object built inactive", [this] { return target(object("o", false)); }},
        {"object deactivated",
         [this] {
             Target* t = target();
             t->gameObject().setActive(false);
             return t;
         }},
        {"parent deactivated",
         [this] {
             GameObject* parent = object("parent");
             Target* t = target(object("child", true, &parent->transform()));
             parent->setActive(false);
             return t;
         }},
        {"component disabled",
         [this] {
             Target* t = target();
             t->setEnabled(false);
             return t;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Target* t = row.prepare();
        t->invokeRepeating("r", 0.1f, 0.1f, mark("r"));
        t->invoke("once", 0.5f, mark("once"));
        seconds(1.0f);
        // The tenth run still falls exactly on frame 60, so no drift builds up over ten periods of
        // 0.1 s.
        EXPECT_EQ(count("r@60"), 1);
        EXPECT_EQ(count("once@30"), 1);
        EXPECT_EQ(log.size(), 11u);  // r at 0.1, 0.2, ... 1.0 and once
        EXPECT_TRUE(t->isInvoking("r"));
        restart();
    }
}

TEST_F(TimedCalls, EndOnlyByCancellationOrDestruction) {
    struct Row {
        const char* name;
        std::function<void(Target&)> act;
        // A period is 6 frames, so 60 frames hold 10 runs, and a call ended after frame 30 keeps
        // the 5 it had.
        int fired;  // of 10 over the second
    };
    const Row rows[] = {
        {"nothing", [](Target&) {}, 10},
        {"another name cancelled", [](Target& t) { t.cancelInvoke("other"); }, 10},
        {"object deactivated", [](Target& t) { t.gameObject().setActive(false); }, 10},
        {"cancelled by name", [](Target& t) { t.cancelInvoke("r"); }, 5},
        {"all cancelled", [](Target& t) { t.cancelInvoke(); }, 5},
        {"object destroyed", [](Target& t) { GameObject::destroy(&t.gameObject()); }, 5},
        {"component destroyed", [](Target& t) { GameObject::destroy(&t); }, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Target* t = target();
        // Two rows destroy the target, so afterwards it is reached through this checked reference
        // and not through the raw pointer.
        Ref<Target> ref(t);
        t->invokeRepeating("r", 0.1f, 0.1f, mark("r"));
        // Gives the row that cancels another name something real to cancel. It logs nothing, so
        // the count covers "r" alone.
        t->invokeRepeating("other", 0.1f, 0.1f, [] {});
        frames(30);  // five runs
        row.act(*t);
        frames(30);
        EXPECT_EQ(int(log.size()), row.fired);
        if (ref) {
            EXPECT_EQ(ref->isInvoking("r"), row.fired == 10);
        }
        restart();
    }
}

TEST_F(TimedCalls, CallsDueTogetherRunInSchedulingOrder) {
    Target* a = target();
    Target* b = target();
    // The two owners take turns, so running the calls owner by owner would give 1, 3, 2 and fail.
    a->invoke("1", 0.2f, mark("1"));
    b->invoke("2", 0.2f, mark("2"));
    a->invoke("3", 0.2f, mark("3"));
    // Scheduled after the first three but due sooner: due time decides first, and scheduling order
    // only breaks ties.
    a->invoke("0", 0.0f, mark("0"));
    b->invoke("00", 0.0f, mark("00"));
    frames(6);
    b->invoke("4", 0.1f, mark("4"));  // due at 0.2 s as well, scheduled last
    a->invoke("5", 0.1f, mark("5"));
    frames(6);
    EXPECT_EQ(take(), (HookLog{"0@1", "00@1", "1@12", "2@12", "3@12", "4@12", "5@12"}));
}

TEST_F(TimedCalls, TwoRepeatingCallsUnderOneNameBothRunAndOneCancelStopsBoth) {
    Target* t = target();
    t->invokeRepeating("n", 0.1f, 0.1f, mark("first"));
    // The same name adds a second call and does not replace the first.
    t->invokeRepeating("n", 0.1f, 0.1f, mark("second"));
    frames(12);
    EXPECT_EQ(take(), (HookLog{"first@6", "second@6", "first@12", "second@12"}));
    t->cancelInvoke("n");
    EXPECT_FALSE(t->isInvoking("n"));
    EXPECT_FALSE(t->isInvoking());
    frames(30);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimedCalls, TimeScaleZeroFreezesThem) {
    Target* t = target();
    t->invoke("once", 0.2f, mark("once"));
    t->invokeRepeating("rep", 0.05f, 0.05f, mark("rep"));
    frames(6);  // 0.1 s
    EXPECT_EQ(take(), (HookLog{"rep@3", "rep@6"}));

    // Game time stops at 0.1 s while frames go on counting, from 6 to 126. Once time moves again,
    // "zero" runs on frame 127, "rep" (due at 0.15 s) on 129, and "once" (due at 0.2 s) on 132
    // together with the next "rep".
    Time::setTimeScale(0.0f);
    t->invoke("zero", 0.0f, mark("zero"));
    frames(120);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t->isInvoking("once"));

    Time::setTimeScale(1.0f);
    frames(5);
    EXPECT_EQ(take(), (HookLog{"zero@127", "rep@129"}));
    frames(1);  // 0.1 s of game time after unfreezing
    EXPECT_EQ(take(), (HookLog{"once@132", "rep@132"}));
}

TEST_F(TimedCalls, CancellingFromInsideACallbackIsSafe) {
    struct Row {
        const char* name;
        std::function<void(Target&, HookLog&)> schedule;
        HookLog expected;  // over 0.5 s
    };
    const Row rows[] = {
        {"cancels a later call due in the same frame",
         [this](Target& t, HookLog&) {
             // "a" was scheduled first and so runs first. "b" is due in the same frame but must no
             // longer run.
             t.invoke("a", 0.1f, [&t, m = mark("a")] {
                 m();
                 t.cancelInvoke("b");
             });
             t.invoke("b", 0.1f, mark("b"));
         },
         {"a@6"}},
        {"repeating call cancels itself",
         [this](Target& t, HookLog& log) {
             t.invokeRepeating("r", 0.1f, 0.1f, [&t, &log, m = mark("r")] {
                 m();
                 // The callback has just logged, so a size of 2 means this is its second run, on
                 // frame 12.
                 if (log.size() == 2) t.cancelInvoke("r");
             });
         },
         {"r@6", "r@12"}},
        {"cancels everything, itself included",
         [this](Target& t, HookLog&) {
             t.invokeRepeating("r", 0.1f, 0.1f, [&t, m = mark("r")] {
                 m();
                 t.cancelInvoke();
             });
             t.invoke("later", 0.1f, mark("later"));
             t.invoke("much later", 0.3f, mark("much later"));
         },
         {"r@6"}},
        {"cancels its own name and schedules it again",
         [this](Target& t, HookLog&) {
             t.invoke("again", 0.1f, [&t, m = mark("again")] {
                 m();
                 // The call being cancelled is the one now running, and the new call under the
                 // same name must survive. It carries only the logging callback, so the chain ends
                 // at frame 6 + 12 = 18.
                 t.cancelInvoke("again");
                 t.invoke("again", 0.2f, m);
             });
         },
         {"again@6", "again@18"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Target* t = target();
        row.schedule(*t, log);
        seconds(0.5f);
        EXPECT_EQ(take(), row.expected);
        restart();
    }
}

TEST_F(TimedCalls, RepeatingCallRunsAtMostOncePerFrame) {
    // All three periods are shorter than a frame of about 0.0167 s. Catching up on missed periods
    // would log some 16 runs a frame at 0.001 s; one is expected.
    for (float rate : {0.0f, 0.001f, 0.01f}) {
        SCOPED_TRACE(::testing::Message() << "rate " << rate);
        target()->invokeRepeating("r", 0.0f, rate, mark("r"));
        HookLog expected;
        for (int f = 1; f <= 10; ++f) expected.push_back("r@" + std::to_string(f));
        frames(10);
        EXPECT_EQ(take(), expected);
        restart();
    }
}

TEST_F(TimedCalls, CancellingByNameNeverStopsARoutine) {
    Target* t = target();
    t->startRoutine(t->tick());
    t->invokeRepeating("tick", 0.0f, 0.0f, mark("timed"));
    // Drops whatever starting the routine has logged, so the three entries expected below come
    // from the three frames.
    take();
    t->cancelInvoke("tick");
    t->cancelInvoke();
    frames(3);
    EXPECT_EQ(take(), (HookLog{"routine", "routine", "routine"}));
}

}  // namespace
}  // namespace kestrel::engine
