#include "game/flight/Dummy.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace kestrel {

using namespace engine;

void Dummy::FixedUpdate() {
    const float dt = Time::deltaTime();
    GameObject* target = Targetobj.get();
    if (target) _centre = target->transform().position();

    orbitrig::lookTouches(
        orbitrig::raycaster(_Raycaster, _Eventsystemref), _pointereventdata, Ignorevalue,
        [&](const Touch& touch) { orbitrig::dragOrbit(touch, RotateSpeed, dt, _angle, roty); });
    orbitrig::turnHeading(Mainplayerobj.get(), roty, currentangles, dt * 25.0f);
    _angle = math::clamp(_angle, kMinAngle, kMaxAngle);

    GameObject* pivot = Maincameraobj.get();
    if (!pivot) return;
    Targetpos = orbitrig::orbitPoint(_centre, Radius, _angle, transform());
    pivot->transform().setPosition(Targetpos);
    if (target) orbitrig::lookAtTarget(*pivot, *target, dt * 25.0f);
}

}  // namespace kestrel
