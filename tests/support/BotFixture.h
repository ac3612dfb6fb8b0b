#pragma once
// The battle scene with bots placed on the island's mesh, away from the landed player unless a
// test brings them together, and a way to make the bots' next random draws come out as wanted.
#include "engine/core/Random.h"
#include "tests/support/GameFixture.h"

#include <cstdint>

namespace kestrel {
class AIplayermovementcontroller;
class Trammovement;
}  // namespace kestrel

namespace kestrel::testing {

class BotTest : public GameTest {
protected:
    void SetUp() override;

    Trammovement& transport();
    /// A walkable mesh point near `p` (fails the test when there is none).
    engine::Vec3 ground(engine::Vec3 p);
    /// A ground bot of `character` standing at the mesh point near `p`, after its first frame.
    AIplayermovementcontroller& spawnBot(engine::Vec3 p, int character = 1);
    /// A place on the island this far from the player (along +X, on land).
    engine::Vec3 awayFromPlayer(float distance);

    /// Re-seeds the engine generator with the first seed for which `draws` (the calls a step
    /// will make, in order) returns true, so that the step sees exactly those values.
    template <typename F>
    static void seedSoThat(F&& draws) {
        for (std::uint64_t s = 1; s < 1000000; ++s) {
            engine::Random::seed(s);
            if (draws()) {
                engine::Random::seed(s);
                return;
            }
        }
        FAIL() << "no seed gives the wanted draws";
    }

    engine::Vec3 playerFeet{0.0f};
};

}  // namespace kestrel::testing
