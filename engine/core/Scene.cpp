/*
 * Owns a scene's objects in one list kept in creation order; roots are filtered from it on each
 * call.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace kestrel::engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->transform().parent()) roots.push_back(o.get());
    }
    return roots;
}

void Scene::adopt(std::unique_ptr<GameObject> object) { objects_.push_back(std::move(object)); }

// Passes ownership to the caller, so dropping the result destroys the object; null means it is not
// in this scene.
std::unique_ptr<GameObject> Scene::release(GameObject* object) {
    // Searched from the back: the newest objects (effects, pooled copies) go first most often.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            // A reverse iterator's base() lies one element further on, hence the std::next to
            // erase the emptied entry itself.
            objects_.erase(std::next(it).base());
            return owned;
        }
    }
    return nullptr;
}

}  // namespace kestrel::engine
