#pragma once
// Test mover: drives a rigid body straight from the on-screen stick, to try the stick and the
// physics without the player's controller.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Virtualjoystick.h"

namespace kestrel {

class Rigidbodymove : public engine::Component {
public:
    engine::Ref<Virtualjoystick> _controller;
    engine::Ref<engine::Rigidbody> _playerobj;
    /// Last stick reading and the velocity it gave, divided by the speed.
    float horizontal = 0.0f;
    float Vertical = 0.0f;
    engine::Vec3 Dir{0.0f};

    static constexpr float kSpeed = 5.0f;

    void Update() override;
};

}  // namespace kestrel
