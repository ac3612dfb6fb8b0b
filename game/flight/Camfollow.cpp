#include "game/flight/Camfollow.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Desktopsettings.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Checkslidervalue.h"
#include "game/player/Playercontrol.h"
#include "game/world/Tutorialscript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace kestrel {

using namespace engine;

// ---------------------------------------------------------------------------------------------
// Shared orbit pieces

namespace orbitrig {

const EventSystem* raycaster(const Ref<EventSystem>& raycaster, const Ref<EventSystem>& events) {
    if (const EventSystem* e = raycaster.get()) return e;
    if (const EventSystem* e = events.get()) return e;
    return EventSystem::current;
}

namespace {

// Content names every joystick widget (background, knob, touch pad) with "Joystick" in it.
bool namesJoystick(std::string_view name) { return name.find("Joystick") != std::string_view::npos; }

}  // namespace

bool onJoystick(const EventSystem& events, Vec2 screenPoint) {
    for (const RaycastResult& hit : events.raycastAll(screenPoint)) {
        if (hit.gameObject && namesJoystick(hit.gameObject->name())) return true;
    }
    return false;
}

float fieldOfView(const Camera* camera) { return camera ? camera->fieldOfView : 60.0f; }

void turnHeading(GameObject* root, float roty, Vec3& currentangles, float t) {
    if (!root) return;
    Transform& body = root->transform();
    Vec3 now = body.eulerAngles();
    currentangles = Vec3(now.x, roty, now.z);
    body.setRotation(math::slerp(body.rotation(), math::euler(currentangles), t));
}

Vec3 orbitPoint(const Vec3& centre, float radius, float angle, const Transform& carrier) {
    return centre + radius * (std::cos(angle) * carrier.up() - std::sin(angle) * carrier.forward());
}

void lookAtTarget(GameObject& pivot, const GameObject& target, float t) {
    Transform& p = pivot.transform();
    Vec3 direction = math::normalized(target.transform().position() - p.position());
    if (direction == math::kZero) return;  // sitting on the target: no way to look
    p.setRotation(math::slerp(p.rotation(), math::lookRotation(direction, math::kUp), t));
}

Vec2 pastDeadZone(Vec2 stick, float zone) {
    float length = std::hypot(stick.x, stick.y);
    if (length <= zone || zone >= 1.0f) return Vec2(0.0f);
    float scaled = std::min((length - zone) / (1.0f - zone), 1.0f);
    return stick * (scaled / length);
}

void Rig::steer(float dt, float headingT, Vec2 look) {
    if (GameObject* target = Targetobj.get()) _centre = target->transform().position();
    lookTouches(raycaster(_Raycaster, _Eventsystemref), _pointereventdata, Ignorevalue,
                [&](const Touch& touch) { dragOrbit(touch, RotateSpeed, dt, _angle, roty); });
    if (look != Vec2(0.0f)) lookOrbit(look, RotateSpeed, dt, _angle, roty);
    turnHeading(Mainplayerobj.get(), roty, currentangles, headingT);
}

GameObject* Rig::orbit(const Transform& carrier, float lowest, float highest, float lookT) {
    _angle = math::clamp(_angle, lowest, highest);
    GameObject* pivot = Maincameraobj.get();
    if (!pivot) return nullptr;
    Targetpos = orbitPoint(_centre, Radius, _angle, carrier);
    pivot->transform().setPosition(Targetpos);
    if (GameObject* target = Targetobj.get()) lookAtTarget(*pivot, *target, lookT);
    return pivot;
}

}  // namespace orbitrig

// ---------------------------------------------------------------------------------------------
// Camfollow

void Camfollow::Start() {
    if (GameObject* target = Targetobj.get()) _centre = target->transform().position();
    Input::setMultiTouchEnabled(true);
    _Eventsystemref = EventSystem::current;
    _Raycaster = _Eventsystemref;
    _layermask = orbitrig::kObstacleMask;
    _playercontrolref = Playercontrol::Obj;
    // The tutorial begins with the player turned to -90 degrees.
    if (Tutorialmode::Runs()) roty = -90.0f;
    if (Playercontrol* player = _playercontrolref.get(); player && !player->IsIntrofinished) {
        // Aboard, face the way the transport flies, from the first frame: a glide left alone then
        // follows its line, which crosses the island.
        if (Trammovement* transport = Trammovement::Obj) {
            roty = math::deltaAngle(0.0f, transport->transform().eulerAngles().y);
            orbitrig::turnHeading(Mainplayerobj.get(), roty, currentangles, 1.0f);
        }
        // Still aboard or gliding: look down from high up, and far.
        _angle = 0.5f;
        if (Camera* camera = _cameraobj.get()) camera->farClipPlane = 3000.0f;
    }
    if (UIcontrol* hud = UIcontrol::Obj; hud && hud->eventSystem) {
        _Eventsystemref = hud->eventSystem;
        _Raycaster = hud->eventSystem;
    }
    followSensitivity();
}

void Camfollow::followSensitivity() {
    if (Checkslidervalue::Sensitivityvalue == sensitivityIndex_) return;
    sensitivityIndex_ = Checkslidervalue::Sensitivityvalue;
    int index = math::clamp(sensitivityIndex_, 0, int(sensitivityvalues.size()) - 1);
    Assignsensitivityvalue = sensitivityvalues[std::size_t(index)];
}

void Camfollow::Update() {
    followSensitivity();
    if (!Input::getKeyDown(kCaptureKey) || Input::textInputActive()) return;
    if (Input::mouseCaptured()) {
        Input::setMouseCaptured(false);
    } else if (Time::timeScale() > 0.0f && !UIcontrol::IsgamePaused) {
        // Not behind a pause or result page: those need the cursor.
        Input::setMouseCaptured(true);
    }
}

void Camfollow::OnDisable() { Input::setMouseCaptured(false); }

void Camfollow::FixedUpdate() {
    Playercontrol* player = _playercontrolref.get();
    if (player && player->Isplayerinvehicle) return;  // the car's camera has the view
    const float dt = Time::deltaTime();
    const float fov = orbitrig::fieldOfView(_cameraobj.get());
    const Vec2 stick = orbitrig::pastDeadZone(
        Vec2(Input::getGamepadAxis(GamepadAxis::RightX), Input::getGamepadAxis(GamepadAxis::RightY)), kStickDeadZone);
    Vec2 look = Input::lookDelta() + stick * (kStickLookRate * dt * Assignsensitivityvalue);
    if (Desktopsettings::Invertlook) look.y = -look.y;
    steer(dt, dt * (fov / 60.0f * 20.0f), look);

    // On foot the camera sits close behind; before landing it backs off, far on the transport.
    float lowest = Landedlowestangle;
    if (player) {
        if (player->IsIntrofinished) {
            Radius = math::lerp(Radius, Landedradius, 2.0f * dt);
        } else {
            Radius = math::lerp(Radius, player->IsStartintro ? 3.0f : 20.0f, 2.0f * dt);
            lowest = 0.25f;
        }
    }
    GameObject* pivot = orbit(transform(), lowest, kMaxAngle, dt * (fov / 60.0f * Assignsensitivityvalue * 25.0f));
    if (!pivot) return;

    keepClear(dt);
}

void Camfollow::LateUpdate() {
    // The player moves every frame, the orbit only every physics step: a frame without a step
    // must not carry the camera into a wall the player backed up to.
    Playercontrol* player = _playercontrolref.get();
    if (player && player->Isplayerinvehicle) return;
    keepClear(0.0f);
}

void Camfollow::keepClear(float dt) {
    // Something solid between the player and the pivot: the camera comes in to just short of it,
    // at once, and eases back out (with the orbit's steps) once it is clear. The probe starts on
    // the player's upright axis at the target's height, inside the body, so it never starts in a
    // wall itself.
    Camera* camera = _cameraobj.get();
    GameObject* pivot = Maincameraobj.get();
    if (!camera || !pivot) return;
    const Vec3 pivotAt = pivot->transform().position();
    Vec3 from = pivotAt;
    if (GameObject* root = Mainplayerobj.get(); root && Targetobj) {
        const Transform& body = root->transform();
        from = body.position() + body.up() * math::dot(_centre - body.position(), body.up());
    }
    const Vec3 out = pivotAt - from;
    const float reach = math::length(out);
    Vec3 wanted = pivotAt;
    bool blocked = false;
    RaycastHit hit;
    if (reach > 1e-4f && Physics::sphereCast(from, kCameraClearance, out / reach, hit, reach, _layermask,
                                             QueryTriggerInteraction::Ignore)) {
        wanted = from + out / reach * hit.distance;
        blocked = true;
    }
    Transform& view = camera->transform();
    Vec3 next = math::lerp(view.position(), wanted, 10.0f * dt);
    if (blocked && math::distance(from, next) > hit.distance) next = wanted;
    // Written back only when it moves: a world position handed back unchanged comes out of the
    // parent's inverse a rounding step off, and frame after frame that creeps.
    if (next != view.position()) view.setPosition(next);
}

}  // namespace kestrel
