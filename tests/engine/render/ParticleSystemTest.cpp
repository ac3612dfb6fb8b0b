/*
 * Runs particle emitters for a set number of frames and checks how many particles live, where they
 * are and when the system counts as playing. A frame lasts 1/60 s of game time, so the frame
 * counts in the tables are really times: 30 frames are half a second. The fixture's helper makes
 * an emitter that emits nothing by itself, and a test then switches on what it wants to see. Tests
 * with rows make a fresh emitter per row and destroy it at the end, so no particles carry over.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace kestrel::engine {
namespace {

class ParticleSystemTest : public testing::EngineTest {
protected:
    // A still emitter whose particles live long unless a row says otherwise.
    ParticleSystem* system(bool play = true) {
        // Settings may still be changed after this returns: simulation steps happen in frames(),
        // so a burst at time 0 added by the caller still fires in the first step.
        auto* s = GameObject::create("Emitter")->addComponent<ParticleSystem>();
        s->randomSeed = 7;
        s->rateOverTime = 0.0f;
        // The longest run here is 120 frames, or 2 s. With 100 s to live no particle dies unless a
        // test shortens this, so the count equals the number born.
        s->startLifetime = {100.0f, 100.0f};
        s->startSpeed = {0.0f, 0.0f};
        // A stopped and emptied system gives tests that call emit() full control: the particles
        // they find are the ones they asked for.
        if (!play) {
            s->stop();
            s->clear();
        }
        return s;
    }
};

TEST_F(ParticleSystemTest, EmitsItsRateOverGameTimeUpToItsMaximum) {
    struct Row {
        const char* what;
        float rate;
        int maximum;
        bool looping;
        float duration;
        int frames;
        std::size_t expected;
    };
    // The expected count is rate times seconds, rounded down: 57 frames are 0.95 s, and 10 a
    // second gives 9.5, so 9. Looping for 120 frames at 0.5 s a cycle makes four cycles of 5, so
    // 20, while the one-shot row stops after its first 5. At 100 a second the limit of 25 is
    // reached long before the 60 frames are over.
    const Row rows[] = {
        {"ten a second, just short of a second", 10.0f, 1000, true, 5.0f, 57, 9},
        {"ten a second for a second", 10.0f, 1000, true, 5.0f, 60, 10},
        {"thirty a second for half a second", 30.0f, 1000, true, 5.0f, 30, 15},
        {"a looping cycle starts over without a gap", 10.0f, 1000, true, 0.5f, 120, 20},
        {"a one-shot cycle stops at its duration", 10.0f, 1000, false, 0.5f, 120, 5},
        {"capped by the maximum", 100.0f, 25, true, 5.0f, 60, 25},
        {"no rate", 0.0f, 1000, true, 5.0f, 60, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ParticleSystem* s = system();
        s->rateOverTime = row.rate;
        s->maxParticles = row.maximum;
        s->looping = row.looping;
        s->duration = row.duration;
        frames(row.frames);
        EXPECT_EQ(s->particleCount(), row.expected);
        GameObject::destroy(&s->gameObject());
        // A frame passes between rows so that a destroy carried out during the frame is finished
        // before the next emitter is made.
        frames(1);
    }
}

TEST_F(ParticleSystemTest, NothingMovesOrIsBornWhileGameTimeStands) {
    ParticleSystem* s = system();
    s->rateOverTime = 10.0f;
    s->startLifetime = {0.5f, 0.5f};
    frames(30);
    const std::size_t alive = s->particleCount();
    // Checked before the time scale is touched: an ASSERT leaves the test at once, and here that
    // can't leave time standing.
    ASSERT_GT(alive, 0u);
    Time::setTimeScale(0.0f);
    // At normal speed these frames would be 2 s, four times the particles' lifetime.
    frames(120);
    EXPECT_EQ(s->particleCount(), alive);
    // The time scale is static state shared by the whole engine, so it is put back to normal here.
    Time::setTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* s = system(false);
    s->startLifetime = {0.5f, 0.5f};
    // emit() adds its particles at once, without waiting for a frame, and works on a stopped
    // system.
    s->emit(5);
    EXPECT_EQ(s->particleCount(), 5u);
    // The lifetime of 0.5 s ends at frame 30. The checks stand three frames before and three after
    // it, so rounding in the summed frame times can't tip the result.
    frames(27);  // 0.45 s
    EXPECT_EQ(s->particleCount(), 5u);
    frames(6);  // 0.55 s
    EXPECT_EQ(s->particleCount(), 0u);
    EXPECT_FALSE(s->isPlaying());  // emit() does not start the system
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    struct Row {
        const char* what;
        bool looping;
        int frames;
        std::size_t expected;
    };
    // Five at the start of each one-second cycle, three half-way.
    const Row rows[] = {
        {"first step", false, 1, 5},
        {"before the middle", false, 27, 5},
        {"after the middle", false, 33, 8},
        {"one-shot, past its end", false, 90, 8},
        {"looping, the last step of a cycle", true, 60, 8},
        {"looping, into the second cycle", true, 63, 13},
        {"looping, past the second middle", true, 93, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ParticleSystem* s = system();
        s->looping = row.looping;
        s->duration = 1.0f;
        s->bursts = {{0.0f, 5}, {0.5f, 3}};
        frames(row.frames);
        EXPECT_EQ(s->particleCount(), row.expected);
        GameObject::destroy(&s->gameObject());
        frames(1);
    }
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsPlayingOnceItsDurationAndItsParticlesAreOver) {
    struct Row {
        const char* what;
        float lifetime;
        int frames;
        bool playing;
        bool emitting;
    };
    // Four particles at the start of a half-second cycle.
    const Row rows[] = {
        {"particles gone, cycle not over", 0.3f, 27, true, true},
        {"particles gone, cycle over", 0.3f, 33, false, false},
        {"cycle over, particles still alive", 0.8f, 33, true, false},
        {"cycle over, last particle gone", 0.8f, 51, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ParticleSystem* s = system();
        s->looping = false;
        s->duration = 0.5f;
        s->startLifetime = {row.lifetime, row.lifetime};
        s->bursts = {{0.0f, 4}};
        frames(row.frames);
        EXPECT_EQ(s->isPlaying(), row.playing);
        EXPECT_EQ(s->isEmitting(), row.emitting);
        GameObject::destroy(&s->gameObject());
        frames(1);
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutClearRemovesThemPlayStartsOver) {
    ParticleSystem* s = system();
    s->rateOverTime = 20.0f;
    s->startLifetime = {0.5f, 0.5f};
    frames(30);
    const std::size_t alive = s->particleCount();
    // At 20 a second and half a second to live about 10 are alive. The bound of 9 leaves room for
    // the oldest one dying on this very frame.
    EXPECT_GE(alive, 9u);
    s->stop();
    // An explicit stop ends playing at once, even with particles still in the air. A one-shot
    // system that runs out by itself goes on playing until its last particle is gone.
    EXPECT_FALSE(s->isPlaying());
    frames(1);
    EXPECT_LE(s->particleCount(), alive);
    EXPECT_GT(s->particleCount(), 0u);
    // With the frame above this makes 31 frames since the stop, one more than the 0.5 s that the
    // youngest particle had to live.
    frames(30);
    EXPECT_EQ(s->particleCount(), 0u);

    s->play();
    frames(15);
    EXPECT_GT(s->particleCount(), 0u);
    s->clear();
    EXPECT_EQ(s->particleCount(), 0u);
    // clear() takes the particles away but leaves the system running.
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(ParticleSystemTest, APooledEffectReplaysCleanAtItsNewPlaceEachTimeItIsShown) {
    ParticleSystem* s = system();
    s->simulationSpace = SimulationSpace::World;
    s->looping = false;
    s->duration = 0.2f;
    s->bursts = {{0.0f, 3}};
    GameObject& g = s->gameObject();
    // Two frames are far short of both the cycle and the lifetime, so the three particles are
    // alive when the object is hidden.
    frames(2);
    ASSERT_EQ(s->particleCount(), 3u);

    g.setActive(false);
    g.transform().setPosition(Vec3(50.0f, 0.0f, 0.0f));  // shown again elsewhere, as the pool does
    g.setActive(true);
    frames(1);
    // Three, not six: showing the object again drops the old particles and fires the burst at time
    // 0 once more.
    ASSERT_EQ(s->particleCount(), 3u);
    for (const ParticleSystem::Particle& p : s->particles()) {
        // In world space a leftover particle would still be at x = 0. Start speed is zero, so the
        // new ones lie where they were born.
        EXPECT_NEAR(s->worldPosition(p).x, 50.0f, 1e-4f);
    }
    EXPECT_TRUE(s->bounds().contains(Vec3(50.0f, 0.0f, 0.0f)));
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindTheEmitterLocalOnesGoWithIt) {
    struct Row {
        SimulationSpace space;
        float expectedX;
    };
    // The emitter moves 10 m after the particles are born. World particles keep x = 0, while local
    // ones are placed relative to the emitter and end at x = 10.
    for (const Row& row : {Row{SimulationSpace::World, 0.0f}, Row{SimulationSpace::Local, 10.0f}}) {
        SCOPED_TRACE(row.space == SimulationSpace::World ? "world" : "local");
        ParticleSystem* s = system(false);
        s->simulationSpace = row.space;
        s->emit(4);
        frames(1);
        s->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
        frames(1);
        for (const ParticleSystem::Particle& p : s->particles())
            EXPECT_NEAR(s->worldPosition(p).x, row.expectedX, 1e-4f);
        GameObject::destroy(&s->gameObject());
        frames(1);
    }
}

TEST_F(ParticleSystemTest, StartValuesStayInTheirRangesAndFadeOverLife) {
    ParticleSystem* s = system(false);
    s->startSpeed = {2.0f, 3.0f};
    s->startSize = {0.1f, 0.2f};
    s->startLifetime = {1.0f, 1.0f};
    s->direction = math::kForward;
    s->spreadAngle = 30.0f;
    s->colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    s->sizeOverLifetimeEnd = 3.0f;
    s->emit(200);
    // Read straight after emit(), before a frame can change a velocity. Speed and angle are worked
    // back from the velocity vector and need a small tolerance; the size is stored as drawn and
    // needs none.
    for (const ParticleSystem::Particle& p : s->particles()) {
        const float speed = math::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        EXPECT_LE(math::angle(p.velocity, math::kForward), 30.0f + 0.01f);
        EXPECT_GE(p.startSize, 0.1f);
        EXPECT_LE(p.startSize, 0.2f);
    }
    frames(30);  // half-way through their lives
    const ParticleSystem::Particle& p = s->particles().front();
    EXPECT_NEAR(s->colorOf(p).a, 0.5f, 0.01f);
    // The size factor runs evenly from 1 to 3 over the lifetime, so it is 2 at the middle, just as
    // alpha has gone from 1 to 0.5.
    EXPECT_NEAR(s->sizeOf(p), p.startSize * 2.0f, 0.02f);
}

TEST_F(ParticleSystemTest, GravityAndDragShapeTheFlight) {
    ParticleSystem* s = system(false);
    s->simulationSpace = SimulationSpace::World;
    s->gravity = Vec3(0.0f, -10.0f, 0.0f);
    s->emit(1);
    ParticleSystem* slowed = system(false);
    slowed->startSpeed = {10.0f, 10.0f};
    slowed->direction = math::kRight;
    slowed->spreadAngle = 0.0f;
    slowed->drag = 1.0f;
    slowed->emit(1);
    frames(30);
    const ParticleSystem::Particle& falling = s->particles().front();
    EXPECT_NEAR(falling.velocity.y, -5.0f, 0.05f);
    // The exact fall is half of 10 times 0.5 squared, 1.25 m. Adding it up in 30 steps, speed
    // first, gives about 1.29 m, which the tolerance allows for.
    EXPECT_NEAR(falling.position.y, -1.25f, 0.1f);
    // Half a second at 1/s of drag: about e^-0.5 of the speed is left.
    EXPECT_NEAR(slowed->particles().front().velocity.x, 10.0f * std::exp(-0.5f), 0.1f);
}

TEST_F(ParticleSystemTest, EffectsNeverDrawOnTheEnginesGenerator) {
    // A copy, not a reference: it stays at the state the engine's generator had before the effect
    // ran.
    RandomGenerator before = Random::generator();
    ParticleSystem* s = system();
    s->rateOverTime = 200.0f;
    // Radius, speed and colour are given ranges so that the births need random numbers.
    s->shapeRadius = 1.0f;
    s->startSpeed = {1.0f, 5.0f};
    s->startColor = {Vec4(0.0f), Vec4(1.0f)};
    s->bursts = {{0.0f, 50}};
    frames(60);
    // One second at 200 plus the burst of 50 is about 250 births, which proves that the effect
    // really ran.
    EXPECT_GT(s->particleCount(), 200u);
    // Both give the same next number only if the engine's generator has not moved on in the
    // meantime.
    EXPECT_EQ(Random::generator().nextU32(), before.nextU32());
}

}  // namespace
}  // namespace kestrel::engine
