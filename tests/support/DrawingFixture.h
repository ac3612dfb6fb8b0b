#pragma once
// Tests that draw the world through a real GL context on SDL's off-screen driver (no X server
// needed): a small window and a scene renderer, gone before the engine. Skips where no context
// can be had.
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestWindow.h"

#include <memory>
#include <string>

namespace kestrel::testing {

class DrawingTest : public EngineTest {
protected:
    static constexpr int kWidth = 320, kHeight = 180;
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        bool ready = false;
        window = openTestWindow(kWidth, kHeight, error);
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        {
            DriverAllocations driverAllocations;  // shader compiles allocate in the driver too
            scene = std::make_unique<engine::SceneRenderer>();
            ready = scene->init(error);
        }
        ASSERT_TRUE(ready) << error;
    }
    void TearDown() override {
        scene.reset();  // before the context goes
        window.reset();
        engine::RenderSettings::reset();
        EngineTest::TearDown();
    }
    /// One frame of the world; llvmpipe compiles shader variants at draw time and keeps them.
    void render() {
        DriverAllocations driverAllocations;
        scene->render(window->width(), window->height());
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::SceneRenderer> scene;
};

}  // namespace kestrel::testing
