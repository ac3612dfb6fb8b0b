#pragma once
// Developer tool for dressing a level: the arrow or WASD keys move the tool's camera over the
// terrain, a click places a copy of the template where the pointer meets the ground (under a
// parent, at a random size), and Z takes the last copies back one by one.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace kestrel {

class CreateElements : public engine::Component {
public:
    static constexpr float kReach = 1000.0f;  // length of the placing ray

    /// The object carrying the tool's camera.
    engine::Ref<engine::GameObject> Cameraobj;
    /// Camera movement per frame at full axis deflection.
    float speed = 1.0f;
    /// New copies are placed under it (none: at the scene's top).
    engine::Ref<engine::GameObject> Parentobj;
    /// The template to place (none: clicks place nothing).
    const engine::Prefab* Prefabobj = nullptr;
    /// The copies placed since the tool started, in order.
    std::vector<engine::Ref<engine::GameObject>> Elementslist;
    /// Range of the random factor each copy's scale is multiplied by.
    float Minscalevalue = 1.0f;
    float Maxscalevalue = 1.0f;
    /// The last placing ray's hit.
    engine::RaycastHit hit;

    void Update() override;
};

}  // namespace kestrel
