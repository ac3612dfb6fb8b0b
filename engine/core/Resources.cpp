/*
 * Turns a prefab into a live object hierarchy, with the prefabs themselves held by the current
 * Core. The path overload only resolves the prefab, then passes it to the overload that builds.
 */
#include "engine/core/Resources.h"

#include "engine/core/Core.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace kestrel::engine {

void Resources::registerPrefab(std::string path, std::function<void(GameObject& root)> build) {
    Core::current().registerPrefab(std::move(path), std::move(build));
}

const Prefab* Resources::load(std::string_view path) { return Core::current().prefab(path); }

GameObject* Resources::instantiate(std::string_view path, const Vec3& position, const Quat& rotation) {
    const Prefab* prefab = load(path);
    if (!prefab) {
        Log::warning("No resource at '{}'", path);
        return nullptr;
    }
    return instantiate(*prefab, position, rotation);
}

GameObject* Resources::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                   Transform* parent) {
    Core& core = Core::current();
    // Awake and OnEnable wait for endBuild, so they see the components, parent and pose already in
    // place.
    core.beginBuild();
    GameObject* root = core.createObject(prefab.name + "(Clone)");
    if (prefab.build) prefab.build(*root);
    // Attached before the pose is set, so the position and rotation below end up as world values.
    if (parent) root->transform().setParent(parent, false);
    root->transform().setPositionAndRotation(position, rotation);
    core.endBuild();
    return root;
}

}  // namespace kestrel::engine
