#pragma once
// A camera-less orbit rig: steers its root's heading from look drags and keeps a pivot circling
// the target and facing it, for objects that must turn the way the view does.
#include "game/flight/Camfollow.h"

namespace kestrel {

class Dummy : public engine::Component {
public:
    // ---- Scene references --------------------------------------------------------------------
    engine::Ref<engine::GameObject> Mainplayerobj, Targetobj, Maincameraobj;
    engine::Ref<engine::EventSystem> _Raycaster, _Eventsystemref;
    engine::PointerEventData _pointereventdata;

    // ---- Values ------------------------------------------------------------------------------
    float RotateSpeed = 1.0f;
    float Radius = 1.0f;
    int _layermask = orbitrig::kObstacleMask;

    // ---- Working state -----------------------------------------------------------------------
    int Ignorevalue = -1;
    /// Target heading, degrees.
    float roty = 0.0f;
    engine::Vec3 _centre{0.0f};
    /// Radians from straight above the target.
    float _angle = 1.5f;
    engine::Vec3 Targetpos{0.0f};
    engine::Vec3 currentangles{0.0f};

    static constexpr float kMinAngle = 1.0f;
    static constexpr float kMaxAngle = 2.0f;

    void FixedUpdate() override;
};

}  // namespace kestrel
