#pragma once
// A scene owns its game objects. Scenes are built by code that content registers under a name
// and a build index; the engine keeps one active scene plus the persistent scene of keep-alive
// objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// -1 for the persistent scene.
    int buildIndex() const { return buildIndex_; }
    /// Root objects in creation order.
    std::vector<GameObject*> rootObjects() const;
    std::size_t objectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Core;

    void adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject* object);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, creation order
};

/// Code that fills a new scene with its objects.
using SceneBuilder = std::function<void(Scene&)>;
/// A scene built in steps: a background load runs each step in a frame of its own (see
/// SceneManager::loadSceneAsync); a load at once runs them one after another.
using SceneSteps = std::vector<SceneBuilder>;

enum class LoadSceneMode { Single };

}  // namespace kestrel::engine
