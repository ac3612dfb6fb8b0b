#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"

namespace kestrel::engine {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : GameObject::findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled() || !c->gameObject().compareTag("MainCamera")) continue;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

}  // namespace kestrel::engine
