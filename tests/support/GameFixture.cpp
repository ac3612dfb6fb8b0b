/*
 * Brings an engine test up with game state reset and content registered, and collects warnings
 * through a log sink that lives from SetUp to TearDown.
 */
#include "tests/support/GameFixture.h"

#include "content/Content.h"
#include "engine/core/Log.h"
#include "game/ProcessState.h"

namespace kestrel::testing {

engine::EngineConfig GameTest::engineConfig() const {
    engine::EngineConfig config = EngineTest::engineConfig();
#ifdef KESTREL_TEST_CACHE_DIR
    config.cacheDir = KESTREL_TEST_CACHE_DIR;
#endif
    return config;
}

void GameTest::SetUp() {
    EngineTest::SetUp();
    resetProcessState();
    content::registerContent(engine());
    sink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning) warnings_.emplace_back(line);
    });
}

void GameTest::TearDown() {
    // The sink captures this fixture, so it is removed before the base teardown; lines logged
    // during that teardown are not recorded.
    engine::Log::removeSink(sink_);
    EngineTest::TearDown();
    resetProcessState();
}

void GameTest::enter(const char* sceneName) {
    engine().loadSceneNow(sceneName);
    frames(1);
}

}  // namespace kestrel::testing
