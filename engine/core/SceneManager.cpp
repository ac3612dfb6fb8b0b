/*
 * Forwards scene registration, loading and load callbacks to the current Core, and keeps no state
 * of its own.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Core.h"

namespace kestrel::engine {

void SceneManager::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    Core::current().registerScene(std::move(name), buildIndex, std::move(builder));
}
void SceneManager::registerScene(std::string name, int buildIndex, SceneSteps steps) {
    Core::current().registerScene(std::move(name), buildIndex, std::move(steps));
}
bool SceneManager::hasScene(std::string_view name) { return Core::current().hasScene(name); }
// Only files a request: the active scene stays in place for the rest of the frame.
void SceneManager::loadScene(std::string_view name) { Core::current().requestSceneLoad(name); }
void SceneManager::loadScene(int buildIndex) { Core::current().requestSceneLoad(buildIndex); }
// The result can go to wait::forOperation to resume a routine when the load ends; error() then
// tells a failure from a switch.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    return Core::current().requestSceneLoadAsync(name);
}
Scene& SceneManager::activeScene() { return Core::current().activeScene(); }
// Keep the returned id, as unsubscribing needs it, and unsubscribe before anything the callback
// captures by reference goes away.
int SceneManager::subscribeSceneLoaded(LoadedCallback callback) {
    return Core::current().subscribeSceneLoaded(std::move(callback));
}
void SceneManager::unsubscribeSceneLoaded(int id) { Core::current().unsubscribeSceneLoaded(id); }

}  // namespace kestrel::engine
