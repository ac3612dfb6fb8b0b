/*
 * Carries out the state changes of a scene object and the searches over loaded scenes, leaving the
 * lifecycle work to the running Core. Flag and parent changes are reduced to one effective active
 * state, and Core is called only when that state differs from the one the object already has.
 * Destruction is only queued here. The lookups walk the scenes Core lists as loaded, so everything
 * but the layer and tag handling needs a current Core.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace kestrel::engine {

GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), transform_(*this), scene_(scene) {}

// Members go in reverse order of declaration: components_ is declared last and dies first, so
// transform_ still exists while component destructors run.
GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name) { return Core::current().createObject(std::move(name)); }

GameObject* GameObject::create(std::string name, Transform* parent) {
    GameObject* o = create(std::move(name));
    if (parent) o->transform_.setParent(parent, false);
    return o;
}

// An out-of-range layer is logged and the old one kept.
void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("GameObject '{}': layer {} is outside 0..31", name(), layer);
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    transform_.markDirty();  // watchers of the pose (physics) look again, and see the new layer
}

// Under an inactive parent only the own flag changes: setActive(true) there gives effective false,
// which matches activeInHierarchy_, so neither branch runs.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // During a build the flag is just recorded, since lifecycle calls wait for the build's end.
    if (pendingBirth_) return;
    const Transform* parent = transform_.parent();
    bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    bool effective = active && parentActive;
    if (effective && !activeInHierarchy_) {
        Core::current().activate(*this);
    } else if (!effective && activeInHierarchy_) {
        Core::current().deactivate(*this);
    }
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.transform_ = &transform_;
    components_.push_back(std::move(component));
    // Comes last because Awake and OnEnable may run inside this call: the component must already
    // know its owner and be found by getComponent.
    Core::current().attached(c);
}

void GameObject::onParentChanged() {
    Core& core = Core::current();
    const Transform* parent = transform_.parent();
    // A child shares its parent's scene, so the move precedes the early return below and happens
    // even for objects not yet born or about to be destroyed.
    if (parent && parent->gameObject().scene_ != scene_) core.moveToScene(*this, *parent->gameObject().scene_);
    if (pendingBirth_ || destroyPending_) return;
    bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    if (parent && parent->gameObject().pendingBirth_) parentActive = false;
    bool effective = activeSelf_ && parentActive;
    if (effective && !activeInHierarchy_) {
        core.activate(*this);
    } else if (!effective && activeInHierarchy_) {
        core.deactivate(*this);
    }
}

void GameObject::keepAlive() {
    Transform* root = transform_.root();
    if (root != &transform_)
        Log::warning("keepAlive on '{}' keeps its root '{}' alive", name(), root->gameObject().name());
    Core& core = Core::current();
    // Moves the root rather than this object, because a tree may not be split between scenes.
    core.moveToScene(root->gameObject(), core.persistentScene());
}

void GameObject::destroy(GameObject* object, float delay) {
    if (object) Core::current().queueDestroy(*object, delay);
}

void GameObject::destroy(Component* component) {
    if (component) Core::current().queueDestroy(*component);
}

void GameObject::forEachLoadedRoot(const std::function<bool(GameObject&)>& visit) {
    for (Scene* scene : Core::current().loadedScenes()) {
        for (GameObject* root : scene->rootObjects()) {
            // Returning, not breaking, lets a false from visit end the walk over the remaining
            // scenes too.
            if (!visit(*root)) return;
        }
    }
}

// Compares paths of scene index, root index, then sibling indices downwards. The third child of
// the first scene's second root has {0, 1, 2}; its parent's {0, 1} is a prefix and so sorts first.
// An object does not precede itself.
bool GameObject::precedesInHierarchy(const GameObject& a, const GameObject& b) {
    auto path = [](const GameObject& g) {
        std::vector<std::size_t> steps;
        const Transform* t = &g.transform();
        for (; t->parent(); t = t->parent()) steps.push_back(std::size_t(t->siblingIndex()));
        const GameObject& root = t->gameObject();
        std::size_t sceneIndex = 0, rootIndex = 0;
        const std::vector<Scene*> scenes = Core::current().loadedScenes();
        for (std::size_t s = 0; s < scenes.size(); ++s) {
            if (scenes[s] != root.scene_) continue;
            sceneIndex = s;
            for (const auto& o : scenes[s]->objects_) {
                if (o.get() == &root) break;
                // Only parentless objects count, as children are stored in the same list.
                if (!o->transform().parent()) ++rootIndex;
            }
        }
        steps.push_back(rootIndex);
        steps.push_back(sceneIndex);
        std::reverse(steps.begin(), steps.end());
        return steps;
    };
    const std::vector<std::size_t> pa = path(a), pb = path(b);
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

// With duplicate names the first match in scene order, then in the scene's object list, wins; this
// flat scan does not follow the hierarchy.
GameObject* GameObject::find(std::string_view name) {
    for (Scene* scene : Core::current().loadedScenes()) {
        for (const auto& o : scene->objects_) {
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->name() == name) return o.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    for (Scene* scene : Core::current().loadedScenes()) {
        for (const auto& o : scene->objects_) {
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : Core::current().loadedScenes()) {
        for (const auto& o : scene->objects_) {
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) out.push_back(o.get());
        }
    }
    return out;
}

}  // namespace kestrel::engine
