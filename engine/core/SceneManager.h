#pragma once
// Scenes by name and build index, and loading them (single mode: the old scene's objects are
// destroyed, keep-alive objects stay).
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel::engine {

class SceneManager {
public:
    using LoadedCallback = std::function<void(Scene&, LoadSceneMode)>;

    /// Registers a scene builder under a name and a build index (both must be unique).
    static void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    static void registerScene(std::string name, int buildIndex, SceneSteps steps);
    static bool hasScene(std::string_view name);
    /// Loads a scene at the end of the current frame. Unknown scenes are logged and ignored.
    static void loadScene(std::string_view name);
    static void loadScene(int buildIndex);
    /// Loads a scene in the background while the current one runs on, reporting progress 0 to
    /// 0.9; switches by itself when done (progress 1). Each build step runs in a frame of its
    /// own into a scene that nothing sees yet and whose objects wait to come to life; then the
    /// subsystems' preparations (the navigation mesh, on worker threads) run while frames go on;
    /// the switch frame unloads the old scene and brings the new one to life. A step that throws
    /// ends the load: the current scene stays and the operation's error() says why. Not slowed
    /// by the time scale. Null for an unknown scene.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    static Scene& activeScene();
    /// Called after a new scene's Awake and OnEnable calls, before its Start calls.
    static int subscribeSceneLoaded(LoadedCallback callback);
    static void unsubscribeSceneLoaded(int id);
};

}  // namespace kestrel::engine
