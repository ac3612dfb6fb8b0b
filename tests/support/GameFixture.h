#pragma once
// A headless engine with the game's content registered and the process state of a fresh launch.
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace kestrel::testing {

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// As the engine fixture's, with the navigation cache shared by every scene test of the build
    /// tree (the island's mesh is baked once, then loaded).
    engine::EngineConfig engineConfig() const override;

    /// Loads a scene at once and runs one frame, so its Start calls have run.
    void enter(const char* sceneName);
    /// Log lines at warning level and above since SetUp.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    int sink_ = 0;
    std::vector<std::string> warnings_;
};

}  // namespace kestrel::testing
