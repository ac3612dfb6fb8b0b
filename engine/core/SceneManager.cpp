#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace kestrel::engine {

void SceneManager::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    Engine::current().registerScene(std::move(name), buildIndex, std::move(builder));
}
bool SceneManager::hasScene(std::string_view name) { return Engine::current().hasScene(name); }
void SceneManager::loadScene(std::string_view name) { Engine::current().requestSceneLoad(name); }
void SceneManager::loadScene(int buildIndex) { Engine::current().requestSceneLoad(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    return Engine::current().requestSceneLoadAsync(name);
}
Scene& SceneManager::activeScene() { return Engine::current().activeScene(); }
int SceneManager::subscribeSceneLoaded(LoadedCallback callback) {
    return Engine::current().subscribeSceneLoaded(std::move(callback));
}
void SceneManager::unsubscribeSceneLoaded(int id) { Engine::current().unsubscribeSceneLoaded(id); }

}  // namespace kestrel::engine
