#pragma once
// The engine's one random generator, seeded from the command line so that a seed and the same
// inputs give the same match. Integer ranges exclude the upper bound; real ranges include it.
#include "engine/math/Math.h"

#include <cstdint>

namespace kestrel::engine {

/// PCG32 (O'Neill): small, fast, and the same sequence on every platform and library version.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint32_t nextU32();
    /// Uniform in [0, bound), bound > 0, without modulo bias.
    std::uint32_t below(std::uint32_t bound);
    /// Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform in [minInclusive, maxInclusive]; both ends can come out.
    float range(float minInclusive, float maxInclusive);
    /// Uniform in [0, 1], both ends included.
    float value();
    /// Uniform in [0, 1): for callers that must never see 1.
    float valueBelowOne();
    /// Uniform point inside the unit ball.
    Vec3 insideUnitSphere();
    /// The generator's position in its sequence (for a hash of the match state).
    std::uint64_t stateWord() const { return state_ ^ (inc_ * 0x9E3779B97F4A7C15ull); }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

/// The engine generator, as game code uses it.
class Random {
public:
    static int range(int minInclusive, int maxExclusive);
    static float range(float minInclusive, float maxInclusive);
    static float value();
    static Vec3 insideUnitSphere();
    static void seed(std::uint64_t seed);
    static RandomGenerator& generator();
};

}  // namespace kestrel::engine
