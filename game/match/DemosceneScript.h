#pragma once
// A weapon showcase: one weapon at a time on a turntable, the next at a button, the turning
// switched on and off at another.
#include "engine/core/GameObject.h"

#include <vector>

namespace kestrel {

class DemosceneScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> weapons;
    /// Index of the weapon shown; -1 before the first.
    int count = -1;
    /// The turntable.
    engine::Ref<engine::GameObject> cube;
    bool rotation = true;
    /// Tenths of a degree per physics step.
    float rotationSpeed = 10.0f;

    void Start() override;
    void FixedUpdate() override;
    void NextWeapon();
    void SwitchRotation() { rotation = !rotation; }
};

}  // namespace kestrel
