#pragma once
// For scene tests that draw what they entered into a real window: the window and a scene renderer
// (the world alone) or the app's presenter (the world and the HUD, as the game shows them),
// opened together and closed renderer first (its GL objects need the context); and the whole game
// in the window it is played in, read back as pictures.
#include "app/Presenter.h"
#include "content/Content.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Layout.h"
#include "game/ProcessState.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::testing {

class WorldDrawing {
protected:
    /// False with the reason in `error`; `window` stays null where no GL context can be had.
    bool openWorld(int width, int height, std::string& error) {
        DriverAllocations driverAllocations;  // shader compiles allocate in the driver too
        window = openTestWindow(width, height, error);
        scene = std::make_unique<engine::SceneRenderer>();
        return window && scene->init(error);
    }
    void closeWorld() {
        scene.reset();  // before the context goes
        window.reset();
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::SceneRenderer> scene;
};

class GameDrawing {
protected:
    /// False with the reason in `error`; `window` stays null where no GL context can be had.
    bool openGame(int width, int height, std::string& error) {
        window = openTestWindow(width, height, error);
        if (!window) return false;
        DriverAllocations driverAllocations;
        presenter = std::make_unique<app::Presenter>();
        return presenter->init(error);
    }
    void closeGame() {
        presenter.reset();  // before the context goes
        window.reset();
        engine::RenderSettings::reset();
    }
    /// Mean colour of a screen rectangle (origin bottom-left; canvas units are pixels in these
    /// windows) of a frame read back from the window, clipped to the window.
    std::array<float, 3> meanOnScreen(const std::vector<std::uint8_t>& picture, engine::Rect r) const {
        const int w = window->width(), h = window->height();
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y) {
            const int row = h - 1 - y;
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x) {
                const std::size_t i = (std::size_t(row) * std::size_t(w) + std::size_t(x)) * 4;
                for (int c = 0; c < 3; ++c) sum[c] += picture[i + std::size_t(c)];
                ++n;
            }
        }
        return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<app::Presenter> presenter;
};

/// A frame read back from the window.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom

    const std::uint8_t* at(int x, int y) const {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }
    /// Mean colour of a region in fractions of the picture (0,0 top-left).
    std::array<float, 3> mean(float x0, float y0, float x1, float y1) const {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = int(y0 * float(height)); y < int(y1 * float(height)); ++y) {
            for (int x = int(x0 * float(width)); x < int(x1 * float(width)); ++x) {
                for (int c = 0; c < 3; ++c) sum[c] += at(x, y)[c];
                ++n;
            }
        }
        return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
    }
    /// Pixels in a region (fractions of the picture, 0,0 top-left) that pass a test.
    template <typename F>
    int count(float x0, float y0, float x1, float y1, F&& test) const {
        int n = 0;
        for (int y = int(y0 * float(height)); y < int(y1 * float(height)); ++y) {
            for (int x = int(x0 * float(width)); x < int(x1 * float(width)); ++x) n += test(at(x, y)) ? 1 : 0;
        }
        return n;
    }
};

/// The game in the window it is played in (its own size; SDL's off-screen driver where there is
/// no X server), drawn by the app's presenter, stepped frame by frame at 60 a second. Pictures are
/// kept in a folder of the temporary directory for a look.
class GameWindowTest : public ::testing::Test {
protected:
    enum class Draw { None, Last, Each };

    /// The window and the presenter; skips the test where no GL context can be had.
    void openGameWindow() {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        DriverAllocations driver;
        window = engine::Window::open(engine::WindowConfig{}, error);
        if (!window) GTEST_SKIP() << error;
        presenter = std::make_unique<app::Presenter>();
        ASSERT_TRUE(presenter->init(error)) << error;
    }
    /// The engine with the game's content; pictures go to `folder` in the temporary directory.
    void startGame(const std::string& folder) {
        engine = std::make_unique<engine::Engine>();
        content::registerContent(*engine);
        dir = std::filesystem::temp_directory_path() / folder;
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine.reset();
        presenter.reset();
        window.reset();
        resetProcessState();
    }

    /// Runs frames, drawing the last, each or none of them.
    void step(int n, Draw draw = Draw::Last) {
        DriverAllocations driver;
        for (int i = 0; i < n; ++i) {
            window->pumpEvents(engine->input());
            engine->frame();
            if (draw == Draw::Each || (draw == Draw::Last && i == n - 1))
                presenter->draw(window->width(), window->height());
        }
    }
    /// Draws the frame as it stands (no step) and reads it back, kept as `name`.png.
    Picture drawn(const std::string& name) {
        DriverAllocations driver;
        presenter->draw(window->width(), window->height());
        Picture p{window->width(), window->height(), window->readPixels()};
        window->present();
        stbi_write_png((dir / (name + ".png")).string().c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4);
        return p;
    }
    /// Runs a frame, draws it and reads it back.
    Picture shoot(const std::string& name) {
        step(1);
        return drawn(name);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<app::Presenter> presenter;
    std::unique_ptr<engine::Engine> engine;
    std::filesystem::path dir;
};

}  // namespace kestrel::testing
