#pragma once
// Draws a finished engine frame into the window: the world through its cameras, then the UI.
#include "engine/render/SceneRenderer.h"
#include "engine/ui/TextMeshRenderer.h"
#include "engine/ui/UiRenderer.h"

#include <string>

namespace kestrel::app {

class Presenter {
public:
    /// Needs the window's GL context to be current; destroy the presenter before the window.
    bool init(std::string& error);
    void draw(int width, int height);
    void setInstancing(bool on) { scene_.instancing = on; }
    /// What the world's last draw cost.
    const engine::RenderStats& sceneStats() const { return scene_.lastFrame(); }
    engine::SceneRenderer& world() { return scene_; }
    engine::UiRenderer& ui() { return ui_; }

private:
    engine::SceneRenderer scene_;
    engine::TextMeshRenderer labels_;  // the world's text, over each camera's world
    engine::UiRenderer ui_;
};

}  // namespace kestrel::app
