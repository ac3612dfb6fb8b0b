#include "app/Presenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace kestrel::app {

using namespace engine;

bool Presenter::init(std::string& error) { return scene_.init(error) && effects_.init(error) && ui_.init(error); }

void Presenter::draw(int width, int height) {
    scene_.render(width, height);
    drawEffects(width, height);
    ui_.render(width, height);
}

// TEMPORARY: the scene renderer will call effects_.draw per camera at the end of its opaque pass.
// Until then only the top camera gets effects (its depth is what the buffer holds), with the
// matrices the scene renderer builds for it.
void Presenter::drawEffects(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const Camera* top = nullptr;
    for (const Camera* c : GameObject::findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled() || (c->orthographic && c->depth > 0.0f)) continue;
        if (!top || c->depth >= top->depth) top = c;
    }
    if (!top) return;
    const float aspect = float(width) / float(height);
    const Mat4 view = top->transform().worldToLocalMatrix();
    const Mat4 projection =
        top->orthographic
            ? glm::orthoLH_NO(-top->orthographicSize * aspect, top->orthographicSize * aspect, -top->orthographicSize,
                              top->orthographicSize, top->nearClipPlane, top->farClipPlane)
            : glm::perspectiveLH_NO(math::kDeg2Rad * top->fieldOfView, aspect, top->nearClipPlane, top->farClipPlane);
    effects_.draw(*top, view, projection, width, height);
}

}  // namespace kestrel::app
