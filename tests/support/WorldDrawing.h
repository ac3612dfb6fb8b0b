#pragma once
// For scene tests that draw what they entered into a real window: the window and a scene renderer
// (the world alone) or the app's presenter (the world and the HUD, as the game shows them),
// opened together and closed renderer first (its GL objects need the context).
#include "app/Presenter.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/TestWindow.h"

#include <memory>
#include <string>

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

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<app::Presenter> presenter;
};

}  // namespace kestrel::testing
