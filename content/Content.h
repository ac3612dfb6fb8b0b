#pragma once
// Registers the game's scenes and prefabs with an engine.
namespace kestrel::engine {
class Engine;
}

namespace kestrel::content {

/// Build indices and names of the scenes.
inline constexpr int kServicesSceneIndex = 0;
inline constexpr int kMenuSceneIndex = 1;
inline constexpr int kMainSceneIndex = 2;
inline constexpr const char* kServicesScene = "Services";
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kMainScene = "Mainscene";
/// The weapon showcase, on no path of the game: `kestrel --scene Demoscene`.
inline constexpr int kDemoSceneIndex = 3;
inline constexpr const char* kDemoScene = "Demoscene";

void registerContent(engine::Engine& engine);

}  // namespace kestrel::content
