/*
 * Checks the random generator's ranges, its extremes and its repeatability. Integer ranges leave
 * out the upper bound, while real ranges include both ends. The tests build local generators from
 * fixed seeds, so a run draws the same numbers each time and the statistical checks do not vary by
 * chance. The last test runs a local generator beside the engine's own, making the same calls in
 * the same order on both.
 */
#include "engine/core/Random.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace kestrel::engine {
namespace {

// Seeds whose first 24-bit draw is all zeros or all ones: the two extremes of the real mapping.
constexpr std::uint64_t kSeedFirstDrawLowest = 12242825;
constexpr std::uint64_t kSeedFirstDrawHighest = 4201671;

TEST(Random, IntegerRangesExcludeTheUpperBoundAndReachEveryOtherValue) {
    struct Row {
        int min;
        int max;  // exclusive
    };
    for (const Row& row : {Row{0, 101}, Row{-5, 5}, Row{7, 8}, Row{-3, -1}}) {
        SCOPED_TRACE(::testing::Message() << "[" << row.min << ", " << row.max << ")");
        RandomGenerator g(99);
        // One counter per allowed value, indexed by distance from min: for [-5, 5) there are 10,
        // with -5 in slot 0 and 4 in slot 9. The widest row has 101 values, so each is expected
        // about 990 times.
        std::vector<int> hits(std::size_t(row.max - row.min), 0);
        for (int i = 0; i < 100000; ++i) {
            int v = g.range(row.min, row.max);
            ASSERT_GE(v, row.min);
            ASSERT_LT(v, row.max);
            ++hits[std::size_t(v - row.min)];
        }
        for (std::size_t k = 0; k < hits.size(); ++k) EXPECT_GT(hits[k], 0) << "never drew " << row.min + int(k);
    }
}

TEST(Random, EmptyIntegerRangeReturnsTheMinimum) {
    RandomGenerator g(1);
    for (auto [min, max] : {std::pair{5, 5}, std::pair{5, 3}, std::pair{-2, -2}, std::pair{0, -100}}) {
        SCOPED_TRACE(::testing::Message() << "[" << min << ", " << max << ")");
        EXPECT_EQ(g.range(min, max), min);
    }
}

// The span is 4294967295, more than an int holds, so max - min cannot be computed in int without
// overflow.
TEST(Random, FullIntegerSpanStaysInRange) {
    RandomGenerator g(3);
    const int lo = std::numeric_limits<int>::min();
    const int hi = std::numeric_limits<int>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        int v = g.range(lo, hi);
        ASSERT_LT(v, hi);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, RealRangesIncludeBothEnds) {
    RandomGenerator lowest(kSeedFirstDrawLowest);
    // Each check needs a fresh generator, because only the first draw after these seeds is known
    // to be an extreme.
    RandomGenerator highest(kSeedFirstDrawHighest);
    EXPECT_EQ(lowest.value(), 0.0f);
    EXPECT_EQ(highest.value(), 1.0f);

    RandomGenerator lowRange(kSeedFirstDrawLowest);
    RandomGenerator highRange(kSeedFirstDrawHighest);
    EXPECT_EQ(lowRange.range(-2.5f, 7.25f), -2.5f);
    EXPECT_EQ(highRange.range(-2.5f, 7.25f), 7.25f);

    // The same extremes below one: 0 comes out, 1 never does.
    RandomGenerator belowLowest(kSeedFirstDrawLowest);
    RandomGenerator belowHighest(kSeedFirstDrawHighest);
    EXPECT_EQ(belowLowest.valueBelowOne(), 0.0f);
    EXPECT_LT(belowHighest.valueBelowOne(), 1.0f);
}

TEST(Random, RealDrawsStayInsideTheirRange) {
    struct Row {
        float min;
        float max;
    };
    for (const Row& row :
         {Row{0.0f, 1.0f}, Row{-1.0f, 1.0f}, Row{0.1f, 0.3f}, Row{-180.0f, 180.0f}, Row{-1000.0f, 0.001f}}) {
        SCOPED_TRACE(::testing::Message() << "[" << row.min << ", " << row.max << "]");
        RandomGenerator g(7);
        // Each starts at the far end, so the draws alone decide where they finish.
        float least = row.max, most = row.min;
        for (int i = 0; i < 100000; ++i) {
            float v = g.range(row.min, row.max);
            ASSERT_GE(v, row.min);
            ASSERT_LE(v, row.max);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // Spread over the whole range, not stuck in one part of it.
        EXPECT_LT(least, row.min + (row.max - row.min) * 0.001f);
        // For [-180, 180] the margin is 0.36, so some draw has to exceed 179.64; about 100 of the
        // 100000 draws should.
        EXPECT_GT(most, row.max - (row.max - row.min) * 0.001f);
    }
}

TEST(Random, DegenerateRealRangeReturnsItsValue) {
    RandomGenerator g(5);
    for (float a : {0.0f, 1.0f, -3.75f, 1e6f}) {
        SCOPED_TRACE(a);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(g.range(a, a), a);
    }
}

TEST(Random, PointsInsideTheUnitSphere) {
    RandomGenerator g(11);
    // The radius is 1, so the squared length can be compared with 1 directly, without a root.
    for (int i = 0; i < 10000; ++i) ASSERT_LE(math::sqrLength(g.insideUnitSphere()), 1.0f);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    RandomGenerator a(2024), b(2024), other(2025);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        std::uint32_t x = a.nextU32();
        ASSERT_EQ(x, b.nextU32());
        // The third generator draws once per round too, and up to 9 chance matches are tolerated.
        differences += x != other.nextU32();
    }
    EXPECT_GT(differences, 990);

    a.reseed(2024);
    b.reseed(2024);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

class EngineRandom : public kestrel::testing::EngineTest {};

TEST_F(EngineRandom, DrawsFromTheEngineGeneratorSeededByItsConfiguration) {
    // Has to start from the same seed and make each call in the same order, since value() and
    // range() draw from one sequence: an extra draw on either side would shift the later results.
    RandomGenerator expected(engine().config().seed);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(Random::range(0, 1000), expected.range(0, 1000));
        ASSERT_EQ(Random::value(), expected.value());
    }
    Random::seed(77);
    RandomGenerator reseeded(77);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Random::range(-10.0f, 10.0f), reseeded.range(-10.0f, 10.0f));
}

}  // namespace
}  // namespace kestrel::engine
