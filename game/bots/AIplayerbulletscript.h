#pragma once
// A bot's tracer: flies 5 units a frame until its probe meets something, then goes back to the
// pool (with a spark on untagged surfaces). It does no damage.
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"

namespace kestrel {

class AIplayerbulletscript : public engine::Component {
public:
    static constexpr float kStep = 5.0f;
    static constexpr float kProbe = 2.0f;

    engine::RaycastHit hit;
    engine::Ref<engine::GameObject> hiteffect;

    void LateUpdate() override;
};

}  // namespace kestrel
