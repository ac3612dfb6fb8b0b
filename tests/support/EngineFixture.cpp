#include "tests/support/EngineFixture.h"

#include <cmath>

namespace kestrel::testing {

void EngineTest::SetUp() {
    engine::EngineConfig config;
    config.seed = 12345;
    engine_ = std::make_unique<engine::Engine>(config);
}

void EngineTest::TearDown() { engine_.reset(); }

void EngineTest::seconds(float s) { frames(int(std::lround(double(s) * 60.0))); }

}  // namespace kestrel::testing
