#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Visibility.h"

namespace kestrel::engine {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : GameObject::findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled() || !c->gameObject().compareTag("MainCamera")) continue;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::OnEnable() { VisibilitySystem::current().add(*this); }
void Camera::OnDisable() { VisibilitySystem::current().remove(*this); }

}  // namespace kestrel::engine
