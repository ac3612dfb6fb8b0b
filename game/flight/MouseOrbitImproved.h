#pragma once
// The menu scenes' orbit camera: reads look drags into its yaw `x` and pitch `y` once, when it
// starts, and puts the look sensitivity back to the middle of the slider. It stays out of the
// battle scene, where that reset would undo the player's setting each match.
#include "game/ProcessState.h"
#include "game/flight/Camfollow.h"

#include <array>

namespace kestrel {

class MouseOrbitImproved : public OneInstance<MouseOrbitImproved> {
public:
    /// Whether the orbit camera is being turned; cleared whenever one starts.
    static inline ProcessValue<bool> isRotatenow{false};

    // ---- Scene references --------------------------------------------------------------------
    /// The orbited object: without one, drags are not read.
    engine::Ref<engine::GameObject> target;
    /// Its field of view scales the drags; the camera on this object when unset, else 60.
    engine::Ref<engine::Camera> _cameraobj;
    engine::Ref<engine::EventSystem> _Eventsystemref;
    engine::PointerEventData _pointereventdata;

    // ---- Values ------------------------------------------------------------------------------
    /// Degrees of turn per pixel of drag at each settings index.
    std::array<float, 12> sensitivityvalues = {0.1f, 0.15f, 0.175f, 0.2f,  0.225f, 0.25f,
                                               0.5f, 0.75f, 1.0f,   1.25f, 1.5f,   2.0f};
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float distanceMin = 0.5f;
    float distanceMax = 15.0f;
    float Speedofcam = 1.0f;

    // ---- Working state -----------------------------------------------------------------------
    bool IsTutorial = false;
    bool IsRestrictCamera = false;
    /// Yaw and pitch, degrees.
    float x = 0.0f;
    float y = 0.0f;
    int Ignorevalue = -1;

    void Awake() override { publish(); }
    void Start() override;

    /// Reads this frame's look drags into x and y, then limits y.
    void Orbitinput();
    /// The angle brought within one turn of zero, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace kestrel
