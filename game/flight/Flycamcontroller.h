#pragma once
// The orbit rig of the glide scenes: look drags steer the glider's heading and tilt the orbit,
// the pivot circles the target at a fixed radius and looks at it. No vehicle or landing stages
// and no obstacle push: the sky has nothing to hide behind.
#include "game/flight/Camfollow.h"

namespace kestrel {

class Flycamcontroller : public OneInstance<Flycamcontroller>, public orbitrig::Rig {
public:
    /// Its field of view scales the heading's turn rate.
    engine::Ref<engine::Camera> _cameraobj;

    static constexpr float kMinAngle = 0.0f;
    static constexpr float kMaxAngle = 2.15f;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace kestrel
