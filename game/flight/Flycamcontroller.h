#pragma once
// The orbit rig of the glide scenes: look drags steer the glider's heading and tilt the orbit,
// the pivot circles the target at a fixed radius and looks at it. No vehicle or landing stages
// and no obstacle push: the sky has nothing to hide behind.
#include "game/flight/Camfollow.h"

namespace kestrel {

class Flycamcontroller : public OneInstance<Flycamcontroller> {
public:
    // ---- Scene references --------------------------------------------------------------------
    engine::Ref<engine::GameObject> Mainplayerobj, Targetobj, Maincameraobj;
    /// Its field of view scales the heading's turn rate.
    engine::Ref<engine::Camera> _cameraobj;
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
    /// Radians from straight above the target; set to 0.5 at creation.
    float _angle = 1.5f;
    engine::Vec3 Targetpos{0.0f};
    engine::Vec3 currentangles{0.0f};

    static constexpr float kMinAngle = 0.0f;
    static constexpr float kMaxAngle = 2.15f;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace kestrel
