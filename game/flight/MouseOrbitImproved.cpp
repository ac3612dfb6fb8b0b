/*
 * Turns look drags into a clamped yaw and pitch, scaled by the camera's view and the sensitivity
 * setting. Start seeds both angles from the current rotation, so drags add to the pose the scene
 * gave.
 */
#include "game/flight/MouseOrbitImproved.h"

#include "engine/math/Math.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Checkslidervalue.h"

namespace kestrel {

using namespace engine;

void MouseOrbitImproved::Start() {
    IsTutorial = false;
    IsRestrictCamera = false;
    Vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    // The view holds still: no zooming and no easing after the target.
    distanceMin = 0.0f;
    distanceMax = 0.0f;
    Speedofcam = 0.0f;
    isRotatenow = false;
    // Runs before the reset below, so these drags still use the sensitivity set earlier.
    Orbitinput();
    Checkslidervalue::Sensitivityvalue = Upgradepage::kInitialSensitivity;
}

void MouseOrbitImproved::Orbitinput() {
    if (!target) return;
    const Camera* camera = _cameraobj ? _cameraobj.get() : gameObject().getComponent<Camera>();
    const float fov = orbitrig::fieldOfView(camera);
    // Keeps the index inside the table, 0 to 11, whatever the setting holds.
    int index = math::clamp(Checkslidervalue::Sensitivityvalue, 0, int(sensitivityvalues.size()) - 1);
    const float s = sensitivityvalues[std::size_t(index)];
    orbitrig::lookTouches(orbitrig::raycaster(nullptr, _Eventsystemref), _pointereventdata, Ignorevalue,
                          [&](const Touch& touch) {
                              x += touch.deltaPosition.x * fov / 60.0f * s;
                              // The negative divisor makes an upward drag lower the pitch: 10
                              // pixels at view 60 and factor 1 take off 10 degrees.
                              y += touch.deltaPosition.y * fov / -60.0f * s;
                          });
    y = ClampAngle(y, yMinLimit, yMaxLimit);
}

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return math::clamp(angle, min, max);
}

}  // namespace kestrel
