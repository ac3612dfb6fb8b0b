#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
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

void Camera::OnEnable() { Engine::current().visibility().add(*this); }
void Camera::OnDisable() { Engine::current().visibility().remove(*this); }

}  // namespace kestrel::engine
