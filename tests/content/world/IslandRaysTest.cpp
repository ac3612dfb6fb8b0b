// Rays over the island with bots on it: the short closest-hit walk answers as Bullet's full walk
// does, to the bit, for the rays the game casts most.
#include "content/Content.h"
#include "content/world/Island.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayWalkCheck.h"
#include "game/Layers.h"
#include "tests/support/BotFixture.h"

#include <bit>
#include <cstdint>

namespace kestrel {
namespace {

using namespace engine;
namespace island = content::island;

class IslandRaysTest : public testing::BotTest {
protected:
    // Turns the short walk back on before the base teardown. The test flips this setting through a
    // free function, so it belongs to no fixture object and could outlive a test that stopped
    // halfway.
    void TearDown() override {
        detail::setFullRayWalk(false);
        BotTest::TearDown();
    }
};

// Comparing bit patterns is stricter than ==, which takes 0.0 and -0.0 as equal.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST_F(IslandRaysTest, ShortWalkMeetsWhatTheFullWalkMeets) {
    // A few bots standing about, so that hit boxes are in the way of some rays.
    for (int i = 0; i < 6; ++i) spawnBot(awayFromPlayer(20.0f + 6.0f * float(i)));
    frames(5);
    // A fixed seed repeats the same rays on each run, so the index in a failure message finds its
    // ray again.
    RandomGenerator rng(31);
    struct Family {
        const char* name;
        float pitchLo, pitchHi, length;
        int layerMask;
    };
    // Positive pitch looks down. Ground probes start at most 2.5 m above the terrain and run 3 m,
    // enough to reach it.
    const Family families[] = {
        {"sight lines", -5.0f, 5.0f, 150.0f, layermasks::kBotSight},
        {"shots", -3.0f, 8.0f, 120.0f, layermasks::kPlayerFire},
        {"ground probes", 89.0f, 90.0f, 3.0f, Physics::kDefaultRaycastLayers},
        {"anything, every way", -60.0f, 60.0f, 300.0f, Physics::kDefaultRaycastLayers},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        int hits = 0, mismatches = 0;
        // Three mismatches end a family, which keeps a broken walk from printing thousands of
        // failures.
        for (int i = 0; i < 4000 && mismatches < 3; ++i) {
            const float x = rng.range(-400.0f, 400.0f), z = rng.range(100.0f, 900.0f);
            const Vec3 from(x, island::terrainHeight(x, z) + rng.range(0.3f, 2.5f), z);
            const Vec3 dir =
                math::euler(rng.range(f.pitchLo, f.pitchHi), rng.range(0.0f, 360.0f), 0.0f) * math::kForward;
            RaycastHit fast, full;
            // No frame runs between the two casts, so both meet the bots in the same pose.
            detail::setFullRayWalk(true);
            const bool fullHit = Physics::raycast(from, dir, full, f.length, f.layerMask);
            detail::setFullRayWalk(false);
            const bool fastHit = Physics::raycast(from, dir, fast, f.length, f.layerMask);
            hits += fullHit ? 1 : 0;
            // Two misses agree without a look at the hit fields; two hits must share the collider
            // and each bit of distance, point and normal.
            const bool same =
                fastHit == fullHit &&
                (!fullHit ||
                 (fast.collider == full.collider && bits(fast.distance) == bits(full.distance) &&
                  bits(fast.point.x) == bits(full.point.x) && bits(fast.point.y) == bits(full.point.y) &&
                  bits(fast.point.z) == bits(full.point.z) && bits(fast.normal.x) == bits(full.normal.x) &&
                  bits(fast.normal.y) == bits(full.normal.y) && bits(fast.normal.z) == bits(full.normal.z)));
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << "ray " << i << " from (" << from.x << ", " << from.y << ", " << from.z << "): full "
                              << (fullHit ? full.distance : -1.0f) << ", short " << (fastHit ? fast.distance : -1.0f);
            }
        }
        // If no ray hit, the walks would agree without having proved anything.
        EXPECT_GT(hits, 0);
    }
}

}  // namespace
}  // namespace kestrel
