#pragma once
// Scene builders.
#include "engine/core/Scene.h"

namespace kestrel::engine {
class Scene;
}

namespace kestrel::content {

void buildServicesScene(engine::Scene& scene);
void buildMenuScene(engine::Scene& scene);
/// The battle scene in the steps a background load spreads over frames.
engine::SceneSteps mainSceneSteps();
void buildDemoScene(engine::Scene& scene);

}  // namespace kestrel::content
