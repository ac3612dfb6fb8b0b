#pragma once
// A headless engine for one test: in-memory store, fixed seed, stepped frame by frame.
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrel::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The engine's settings (seed 12345, everything in memory); fixtures may add to them.
    virtual engine::EngineConfig engineConfig() const;

    engine::Engine& engine() { return *engine_; }
    /// Runs frames on the headless clock (60 a second).
    void frames(int count) { engine_->runFrames(count); }
    /// Runs enough frames for `seconds` of headless time to pass.
    void seconds(float s);

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace kestrel::testing
