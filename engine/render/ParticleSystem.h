#pragma once
// CPU particles: an emitter that spawns billboards over time and in bursts, moves them under
// gravity and drag, and fades their colour and size over their life. It simulates in LateUpdate
// on game time (after game code has placed its object this frame), headless too, so the data is
// the same with or without a window; EffectsRenderer draws it. Its random numbers come from its
// own generator, never the engine's, so effects cannot change a match.
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/render/EffectBlend.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace kestrel::engine {

/// A value drawn uniformly between min and max (both included) for each new particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

/// A colour drawn for each new particle: a uniform blend between min and max.
struct ColorRange {
    Vec4 min{1.0f};
    Vec4 max{1.0f};
};

enum class SimulationSpace {
    /// Particles move with the object (a flame on a gun).
    Local,
    /// Particles stay where they were born as the object moves on (smoke behind a rocket).
    World,
};

class ParticleSystem final : public Component {
public:
    struct Particle {
        Vec3 position{0.0f};  // in the simulation space
        Vec3 velocity{0.0f};  // units per second, in the simulation space
        float age = 0.0f;     // seconds since birth
        float lifetime = 1.0f;
        float startSize = 1.0f;
        Vec4 startColor{1.0f};
    };
    /// A number of particles at a time of each cycle.
    struct Burst {
        /// Seconds from the cycle's start (0 fires on the first step after play()).
        float time = 0.0f;
        int count = 0;
    };

    // ---- Main -------------------------------------------------------------------------------
    /// Seconds of one cycle: a one-shot system emits for this long, a looping one starts over.
    float duration = 5.0f;
    bool looping = true;
    /// Starts playing (from a cleared state) every time the component is enabled: pooled effects
    /// replay each time they are handed out.
    bool playOnEnable = true;
    /// Particles alive at once at most; emission beyond it is dropped.
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// Seed of the system's own generator; 0 takes the next of a process-wide sequence at Awake.
    std::uint64_t randomSeed = 0;

    // ---- Emission ---------------------------------------------------------------------------
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;

    // ---- Shape: where particles start and which way they go ---------------------------------
    /// Particles start within a ball of this radius (units) around the object's origin.
    float shapeRadius = 0.0f;
    /// The cone's axis in the object's space (any length).
    Vec3 direction{0.0f, 1.0f, 0.0f};
    /// Half-angle of the cone of start directions in degrees: 0 straight along `direction`, 180
    /// every way.
    float spreadAngle = 25.0f;

    // ---- Start values -----------------------------------------------------------------------
    FloatRange startLifetime{1.0f, 1.0f};
    /// Units per second along the start direction.
    FloatRange startSpeed{1.0f, 1.0f};
    /// Width of the billboard in world units.
    FloatRange startSize{0.2f, 0.2f};
    ColorRange startColor;

    // ---- Over the particle's life -----------------------------------------------------------
    /// World acceleration (units per second squared), e.g. (0, -9.81, 0).
    Vec3 gravity{0.0f};
    /// Fraction of its speed a particle loses per second (0 keeps it).
    float drag = 0.0f;
    /// Multiply the start colour from birth (start) to death (end), linearly in age.
    Vec4 colorOverLifetimeStart{1.0f};
    Vec4 colorOverLifetimeEnd{1.0f};
    /// Multiply the start size from birth to death, linearly in age.
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;

    // ---- Look -------------------------------------------------------------------------------
    EffectBlend blend = EffectBlend::Alpha;
    /// 0 draws round billboards; above 0 stretches each along its motion on screen by speed x
    /// this many seconds (sparks, streaks).
    float velocityStretch = 0.0f;
    /// Lies each particle flat in the world's horizontal plane instead of turning it to the eye
    /// (rings on water, marks on the ground); no stretch then.
    bool horizontal = false;

    // ---- Operations -------------------------------------------------------------------------
    /// Starts (or restarts) the cycle from its beginning; particles alive stay.
    void play();
    /// Ends emission; particles alive live out their lifetimes.
    void stop();
    /// Removes every particle at once (playing or not).
    void clear();
    /// Playing: play() was called and neither stop() nor, for a one-shot system, the end of its
    /// duration with its last particle gone has come since.
    bool isPlaying() const { return playing_; }
    /// Emitting now: playing and, unless looping, within its duration.
    bool isEmitting() const;
    /// Spawns count particles now at the object (playing or not), up to maxParticles.
    void emit(int count);

    /// Seconds into the current cycle.
    float time() const;
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// A particle's colour and size now, with the over-life factors applied.
    Vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    /// Where a particle is in the world now.
    Vec3 worldPosition(const Particle& p) const;
    /// The world box around every particle as of the last step or emit (empty with none alive).
    const Bounds& bounds() const { return bounds_; }

    /// Every enabled particle system on an active object, in enable order (changes on removal).
    static const std::vector<ParticleSystem*>& enabledSystems();

    ~ParticleSystem() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void step(std::int64_t dtUs);
    void emitBetween(std::int64_t fromUs, std::int64_t toUs);
    // Spawns one particle born ageSeconds ago at the emitter pose interpolated by `along` (0: the
    // previous step's pose, 1: now). False once the system is full.
    bool spawn(float ageSeconds, float along);
    Vec3 randomDirection();
    void updateBounds();
    void unlist();

    std::vector<Particle> particles_;  // keeps its capacity: no allocation once warm
    RandomGenerator random_;
    std::int64_t timeUs_ = 0;  // since play(), on game time
    bool playing_ = false;
    Vec3 previousOrigin_{0.0f};  // the emitter's world position at the last step
    bool havePrevious_ = false;
    Bounds bounds_;
    std::size_t listed_ = kNotListed;
    static constexpr std::size_t kNotListed = ~std::size_t(0);
};

}  // namespace kestrel::engine
