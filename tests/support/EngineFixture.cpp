/*
 * Gives a test its own engine and steps it by frames.
 */
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace kestrel::testing {

engine::EngineConfig EngineTest::engineConfig() const {
    engine::EngineConfig config;
    config.seed = 12345;
    return config;
}

void EngineTest::SetUp() { engine_ = std::make_unique<engine::Engine>(engineConfig()); }

void EngineTest::TearDown() { engine_.reset(); }

// Rounds to the nearest frame: 0.51 s is 30.6, so 31.
void EngineTest::seconds(float s) { frames(int(std::lround(double(s) * 60.0))); }

}  // namespace kestrel::testing
