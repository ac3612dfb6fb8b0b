/*
 * Each frame moves the camera, then places a copy under the pointer, then undoes the newest one.
 * Placing and undoing share Elementslist as a stack, so it must stay in placement order. Without a
 * camera object only undoing still works.
 */
#include "game/world/CreateElements.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace kestrel {

using namespace engine;

void CreateElements::Update() {
    GameObject* eye = Cameraobj.get();
    if (eye) {
        const Vec3 move(Input::getAxis("Horizontal") * speed, 0.0f, Input::getAxis("Vertical") * speed);
        // World axes keep the camera at its height however far it is tilted.
        eye->transform().translate(move, Space::World);
    }

    if (Input::getMouseButtonDown(0) && eye && Prefabobj) {
        if (const Camera* camera = eye->getComponent<Camera>()) {
            const Ray ray = camera->screenPointToRay(Input::mousePosition(),
                                                     Vec2(float(Input::screenWidth()), float(Input::screenHeight())));
            if (Physics::raycast(ray.origin, ray.direction, hit, kReach)) {
                // The copy's turn is the surface normal read as angles, as the level was dressed.
                const Quat turn = math::euler(hit.normal.x, hit.normal.y, hit.normal.z);
                GameObject* parent = Parentobj.get();
                GameObject* copy =
                    Resources::instantiate(*Prefabobj, hit.point, turn, parent ? &parent->transform() : nullptr);
                if (copy) {
                    // The factor multiplies the template's own scale: a scale of 2 with a factor
                    // of 1.5 gives 3.
                    copy->transform().setLocalScale(copy->transform().localScale() *
                                                    Random::range(Minscalevalue, Maxscalevalue));
                    Elementslist.emplace_back(copy);
                }
            }
        }
    }

    // The empty test must stay, because back() and pop_back() are undefined on an empty vector.
    if (Input::getKeyDown(KeyCode::Z) && !Elementslist.empty()) {
        GameObject::destroy(Elementslist.back().get());
        Elementslist.pop_back();
    }
}

}  // namespace kestrel
