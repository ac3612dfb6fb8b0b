/*
 * Draws every number from one 64-bit state that nextU32 advances, with the integer, float and
 * vector helpers layered on top. A seed therefore repeats a run only if the calls come in the same
 * order, and below and insideUnitSphere may use up extra draws. The static Random functions share
 * the current Core's generator.
 */
#include "engine/core/Random.h"

#include "engine/core/Core.h"

namespace kestrel::engine {

void RandomGenerator::reseed(std::uint64_t seed) {
    state_ = 0;
    // Must be odd for the state to pass through all 2^64 values before repeating.
    inc_ = (seed << 1u) | 1u;
    nextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    nextU32();
}

std::uint32_t RandomGenerator::nextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = std::uint32_t(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0, as shifting by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

std::uint32_t RandomGenerator::below(std::uint32_t bound) {
    if (bound <= 1) return 0;
    // This is 2^32 mod bound: for 6 it is 4, so draws 0 to 3 are retried and the rest split
    // evenly.
    std::uint32_t threshold = (0u - bound) % bound;  // rejects the biased low end
    while (true) {
        std::uint32_t r = nextU32();
        if (r >= threshold) return r % bound;
    }
}

int RandomGenerator::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits because the span of two ints can exceed INT_MAX.
    auto span = std::uint32_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    return int(std::int64_t(minInclusive) + std::int64_t(below(span)));
}

float RandomGenerator::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 are reachable and exact.
    return float(nextU32() >> 8) / float((1u << 24) - 1u);
}

float RandomGenerator::valueBelowOne() { return float(nextU32() >> 8) / float(1u << 24); }

float RandomGenerator::range(float minInclusive, float maxInclusive) {
    float u = value();
    // Returned directly, since rounding in the formula below could miss the exact end.
    if (u >= 1.0f) return maxInclusive;
    return minInclusive + (maxInclusive - minInclusive) * u;
}

Vec3 RandomGenerator::insideUnitSphere() {
    while (true) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (math::sqrLength(p) <= 1.0f) return p;
    }
}

int Random::range(int minInclusive, int maxExclusive) { return generator().range(minInclusive, maxExclusive); }
float Random::range(float minInclusive, float maxInclusive) { return generator().range(minInclusive, maxInclusive); }
float Random::value() { return generator().value(); }
Vec3 Random::insideUnitSphere() { return generator().insideUnitSphere(); }
void Random::seed(std::uint64_t seed) { generator().reseed(seed); }
RandomGenerator& Random::generator() { return Core::current().random(); }

}  // namespace kestrel::engine
