#pragma once
// The car's boarding trigger, around the car at the driver's side: the player walking up (layer
// 8) on foot gets the GET IN button, walking off loses it; water (layer 4) reached while the
// player drives ends the drive. Going away (the car parked or destroyed) takes its button along.
#include "engine/core/Component.h"

namespace kestrel {

class Checkvehicletrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// The player's capsule leaves no exit behind when the trigger itself goes.
    void OnDisable() override;
};

}  // namespace kestrel
