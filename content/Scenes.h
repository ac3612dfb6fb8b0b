#pragma once
// Scene builders.
namespace kestrel::engine {
class Scene;
}

namespace kestrel::content {

void buildServicesScene(engine::Scene& scene);
void buildMenuScene(engine::Scene& scene);
void buildMainScene(engine::Scene& scene);
void buildDemoScene(engine::Scene& scene);

}  // namespace kestrel::content
