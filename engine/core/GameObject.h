#pragma once
// A named thing in a scene: a transform, a tag, a layer, an active flag and its components.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrel::engine {

class Scene;
class Core;

class GameObject final : public Object {
public:
    /// Creates an empty, active object at the origin in the scene being built, or else the active
    /// scene. The object belongs to that scene and ends with it.
    static GameObject* create(std::string name = "GameObject");
    /// As create, placed under a parent (local pose identity).
    static GameObject* create(std::string name, Transform* parent);

    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer, 0 to 31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs Awake / OnEnable of the object and its active children inside this call;
    /// deactivation runs OnDisable and stops their routines.
    void setActive(bool active);

    /// Adds a component; on an active object its Awake and OnEnable run before this returns
    /// (unless a scene or prefab is being built: then they run when the build ends).
    template <typename T, typename... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }

    /// First component of type T (or derived from it), or nullptr. Destroyed components are skipped.
    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// Searches this object, then its descendants depth first.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            if (T* t = getComponent<T>()) return t;
        }
        for (Transform* c : transform_.children()) {
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            for (T* t : getComponents<T>()) out.push_back(t);
        }
        for (Transform* c : transform_.children()) c->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    /// Searches this object, then its ancestors.
    template <typename T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->gameObject().getComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Moves this root object (and its children) into the persistent scene that survives scene loads.
    void keepAlive();

    /// Destroys the object and its children at the end of the frame (or after delay seconds of
    /// game time; the earliest request wins). Their OnDisable and OnDestroy run then.
    static void destroy(GameObject* object, float delay = 0.0f);
    /// Destroys one component at the end of the frame.
    static void destroy(Component* component);
    bool destroyPending() const { return destroyPending_; }

    // ---- Scene-wide lookup (loaded scenes, active objects only) --------------------------------
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <typename T>
    static T* findObjectOfType();
    template <typename T>
    static std::vector<T*> findObjectsOfType();
    /// Whether a comes before b in the walk the finds make: loaded scenes in order, each scene's
    /// roots in order, every object before its children (an object precedes its descendants).
    static bool precedesInHierarchy(const GameObject& a, const GameObject& b);

private:
    friend class Core;
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(std::string name, Scene* scene);
    void attach(std::unique_ptr<Component> component);
    void onParentChanged();
    static void forEachLoadedRoot(const std::function<bool(GameObject&)>& visit);

    Transform transform_;
    Scene* scene_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // kept by the engine; false until the object is brought to life
    bool destroyPending_ = false;
    bool pendingBirth_ = false;  // created during a build that has not ended yet
    bool birthMark_ = false;     // scratch flag of Core::endBuild
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* GameObject::findObjectOfType() {
    T* found = nullptr;
    forEachLoadedRoot([&](GameObject& root) {
        found = root.getComponentInChildren<T>(false);
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> GameObject::findObjectsOfType() {
    std::vector<T*> out;
    forEachLoadedRoot([&](GameObject& root) {
        root.getComponentsInChildren<T>(out, false);
        return true;
    });
    return out;
}

}  // namespace kestrel::engine
