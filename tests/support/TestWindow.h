#pragma once
// A small window for drawing tests, without vsync, opened with the GL driver's lasting
// allocations excused (see DriverAllocations.h). On SDL's off-screen driver unless the test needs
// the X server itself; null with the reason in `error` where no GL context can be had.
#include "engine/platform/Window.h"
#include "tests/support/DriverAllocations.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace kestrel::testing {

enum class TestDisplay { Offscreen, X };

inline std::unique_ptr<engine::Window> openTestWindow(int width, int height, std::string& error,
                                                      TestDisplay display = TestDisplay::Offscreen) {
    if (display == TestDisplay::Offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowConfig config;
    config.title = "test";
    config.width = width;
    config.height = height;
    config.vsync = false;
    DriverAllocations driverAllocations;
    return engine::Window::open(config, error);
}

}  // namespace kestrel::testing
