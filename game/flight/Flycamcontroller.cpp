/*
 * Sets up the glide camera's pivot and shared input state in Awake, then in each physics step
 * steers the heading before placing the orbit.
 */
#include "game/flight/Flycamcontroller.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace kestrel {

using namespace engine;

void Flycamcontroller::Awake() {
    publish();
    if (GameObject* target = Targetobj.get()) _centre = target->transform().position();
    Input::setMultiTouchEnabled(true);
    if (!_Eventsystemref) _Eventsystemref = EventSystem::current;
    _pointereventdata = PointerEventData{};
    _angle = 0.5f;  // starts looking down on the glider
}

void Flycamcontroller::FixedUpdate() {
    const float dt = Time::deltaTime();
    // At a 60 degree view the factor is dt * 20, at 90 degrees dt * 30.
    steer(dt, dt * orbitrig::fieldOfView(_cameraobj.get()) / 60.0f * 20.0f);
    orbit(transform(), kMinAngle, kMaxAngle, dt * 25.0f);
}

}  // namespace kestrel
