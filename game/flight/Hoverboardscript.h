#pragma once
// The hoverboard once the player has flipped off it: it flies on along its direction object at
// a speed set by its mass and blows up on the first thing it meets, with the pool's board-crash
// effect.
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/Layers.h"

namespace kestrel {

class Hoverboardscript : public engine::Component {
public:
    static constexpr float kSpeedPerMass = 60.0f;  // units a second per kilogram of the board
    static constexpr float kCrashReach = 1.0f;
    /// Every layer but the player's and the thrown one (the transport, the board itself).
    static constexpr int kFlightMask = layermasks::kProbes;

    // ---- Scene references --------------------------------------------------------------------
    engine::Ref<engine::Rigidbody> Hoverboardobj;
    /// Its forward direction is the released board's course.
    engine::Ref<engine::GameObject> Boarddirobj;
    /// The board model; hidden when it crashes.
    engine::Ref<engine::GameObject> Hoverboard;

    // ---- Working state -----------------------------------------------------------------------
    /// Set when the player lets go of the board.
    bool Movenow = false;
    int _layermask = kFlightMask;
    engine::RaycastHit hit;

    void Awake() override { _layermask = kFlightMask; }
    void FixedUpdate() override;

private:
    void crash();
};

}  // namespace kestrel
