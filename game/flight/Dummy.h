#pragma once
// A camera-less orbit rig: steers its root's heading from look drags and keeps a pivot circling
// the target and facing it, for objects that must turn the way the view does.
#include "game/flight/Camfollow.h"

namespace kestrel {

class Dummy : public engine::Component, public orbitrig::Rig {
public:
    static constexpr float kMinAngle = 1.0f;
    static constexpr float kMaxAngle = 2.0f;

    void FixedUpdate() override;
};

}  // namespace kestrel
