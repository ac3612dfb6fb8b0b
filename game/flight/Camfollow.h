#pragma once
// The battle camera's orbit rig. It sits on an object that turns with the player: look drags
// steer the player's heading and tilt the orbit, the pivot circles the camera target at the
// radius the landing stage calls for and looks at it, and the camera is pulled in towards the
// player in front of anything solid between them. Touches lying on a joystick never count as
// look drags.
//
// Away from a touch screen the same look comes from the mouse and the gamepad, each taken as the
// drag it stands for, so all of them feel alike:
// - a drag with the right mouse button held (never a touch: it presses no HUD control);
// - with the mouse captured (Tab toggles it: the cursor hides and plain movement looks), released
//   by Escape, the pause panel, the result and revive pages and the window losing the focus;
// - the gamepad's right stick, past a dead zone, as kStickLookRate pixels a second at full push
//   times the look sensitivity.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "game/Layers.h"
#include "game/OneInstance.h"

#include <array>

namespace kestrel {

class Playercontrol;

/// The pieces the orbit rigs (Camfollow, Flycamcontroller, Dummy) share.
namespace orbitrig {

/// Degrees of heading and (scaled by time) radians of tilt per pixel of drag.
inline constexpr float kDragRate = 0.15f;
/// What pulls the camera in (layermasks::kCameraObstacles).
inline constexpr int kObstacleMask = layermasks::kCameraObstacles;

/// The event system whose widgets a rig tests touches against: the raycaster, else the rig's
/// event system, else the scene's current one.
const engine::EventSystem* raycaster(const engine::Ref<engine::EventSystem>& raycaster,
                                     const engine::Ref<engine::EventSystem>& events);
/// Any widget under the point belongs to a joystick: its object's name contains "Joystick".
bool onJoystick(const engine::EventSystem& events, engine::Vec2 screenPoint);

/// Walks this frame's touches by index. A live touch over a joystick becomes `ignore`; every
/// other live touch goes to `look`. Any touch ending clears `ignore`, so a stick finger that
/// slid off the stick stays excluded until then.
template <typename Look>
void lookTouches(const engine::EventSystem* events, engine::PointerEventData& pointer, int& ignore, Look&& look) {
    using engine::TouchPhase;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch touch = engine::Input::getTouch(i);
        if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved ||
            touch.phase == TouchPhase::Stationary) {
            pointer.pointerId = touch.fingerId;
            pointer.position = touch.position;
            pointer.delta = touch.deltaPosition;
            if (events && onJoystick(*events, touch.position)) ignore = i;
            if (i != ignore) look(touch);
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) ignore = -1;
    }
}

/// A look of `pixels` of drag: tilts the orbit by its vertical part (scaled by the step time) and
/// turns the heading by its horizontal part.
inline void lookOrbit(engine::Vec2 pixels, float rotateSpeed, float dt, float& angle, float& roty) {
    angle += rotateSpeed * pixels.y * dt * kDragRate;
    roty += pixels.x * kDragRate;
}

/// A look drag by a touch.
inline void dragOrbit(const engine::Touch& touch, float rotateSpeed, float dt, float& angle, float& roty) {
    lookOrbit(touch.deltaPosition, rotateSpeed, dt, angle, roty);
}

/// A stick's push with a round dead zone of radius `zone` taken out: zero inside it, rising from
/// zero at its edge to full length at full push, in the stick's own direction.
engine::Vec2 pastDeadZone(engine::Vec2 stick, float zone);

/// The camera's field of view, or 60 without a camera.
float fieldOfView(const engine::Camera* camera);
/// Turns the root towards the heading `roty`, keeping its own pitch and roll (stored in
/// `currentangles`), by rotation interpolation with factor t.
void turnHeading(engine::GameObject* root, float roty, engine::Vec3& currentangles, float t);
/// The point on the orbit: `angle` radians from straight above the centre (pi/2 is level,
/// behind it), in the frame of `carrier`.
engine::Vec3 orbitPoint(const engine::Vec3& centre, float radius, float angle, const engine::Transform& carrier);
/// Turns the pivot towards the target by rotation interpolation with factor t.
void lookAtTarget(engine::GameObject& pivot, const engine::GameObject& target, float t);

/// The fields and the orbit step every rig has; each rig adds its own stages and rates.
struct Rig {
    // ---- Scene references --------------------------------------------------------------------
    /// The root whose heading the rig steers.
    engine::Ref<engine::GameObject> Mainplayerobj;
    /// The point the pivot orbits and looks at.
    engine::Ref<engine::GameObject> Targetobj;
    /// The pivot, placed on the orbit every step.
    engine::Ref<engine::GameObject> Maincameraobj;
    /// Widgets are tested through these (the HUD's event system when there is one).
    engine::Ref<engine::EventSystem> _Raycaster, _Eventsystemref;
    engine::PointerEventData _pointereventdata;

    // ---- Values ------------------------------------------------------------------------------
    float RotateSpeed = 1.0f;
    float Radius = 1.0f;
    int _layermask = kObstacleMask;

    // ---- Working state -----------------------------------------------------------------------
    /// Index of the touch lying on a joystick, or -1.
    int Ignorevalue = -1;
    /// Target heading of the root, degrees.
    float roty = 0.0f;
    engine::Vec3 _centre{0.0f};
    /// Orbit angle in radians: 0 above the target, pi/2 level behind it.
    float _angle = 1.5f;
    engine::Vec3 Targetpos{0.0f};
    engine::Vec3 currentangles{0.0f};

    /// Centres on the target, takes this frame's look drags plus `look` (pixels of drag from
    /// other inputs) and turns the root's heading by factor headingT. Touch data changes once a
    /// frame while this runs per physics step: a frame with two steps turns twice as far, as
    /// intended.
    void steer(float dt, float headingT, engine::Vec2 look = engine::Vec2(0.0f));
    /// Clamps the tilt, places the pivot on the orbit in the carrier's frame and turns it to the
    /// target by factor lookT. The pivot, or null when there is none.
    engine::GameObject* orbit(const engine::Transform& carrier, float lowest, float highest, float lookT);
};

}  // namespace orbitrig

class Camfollow : public OneInstance<Camfollow>, public orbitrig::Rig {
public:
    /// Child of the pivot; its field of view scales the turn rates.
    engine::Ref<engine::Camera> _cameraobj;
    /// Camera shake, with the booleans "IsFiring" and "Ismoving".
    engine::Ref<engine::Animator> Cameranimator;
    /// Look-turn multiplier of each settings index.
    std::array<float, 11> sensitivityvalues = {0.3f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f, 1.15f, 1.25f, 1.35f, 1.5f, 2.0f};
    float Assignsensitivityvalue = 1.0f;
    engine::Ref<Playercontrol> _playercontrolref;
    /// On foot: the orbit radius the rig eases to, and its lowest tilt (radians from straight
    /// above), where it rests after the landing. The scene fits them to its body and target.
    float Landedradius = 1.0f;
    float Landedlowestangle = 1.0f;

    // ---- Tuning ------------------------------------------------------------------------------
    static constexpr float kMaxAngle = 2.15f;
    /// The camera keeps this far (metres) from anything solid between the player and the pivot,
    /// more than its near plane reaches, so no wall, roof or slope cuts into the view.
    static constexpr float kCameraClearance = 0.25f;
    static constexpr float kStickLookRate = 900.0f;  // pixels of drag a second, right stick at full push
    static constexpr float kStickDeadZone = 0.2f;    // of the right stick's push
    static constexpr engine::KeyCode kCaptureKey = engine::KeyCode::Tab;

    // ---- Engine hooks ------------------------------------------------------------------------
    void Awake() override { publish(); }
    void Start() override;
    /// The capture key, read per frame so that no press is missed between physics steps; and
    /// the look sensitivity, followed as it changes.
    void Update() override;
    void FixedUpdate() override;
    /// Keeps the camera out of walls between physics steps too.
    void LateUpdate() override;
    /// A captured mouse is let go with the rig: the menus need their cursor.
    void OnDisable() override;

private:
    /// Takes the table entry of the sensitivity index in use when the index has changed (the
    /// pause panel's slider changes it mid-match).
    void followSensitivity();
    int sensitivityIndex_ = -1;  // the index Assignsensitivityvalue was last taken from
    /// Brings the camera in front of anything solid between the player and the pivot at once,
    /// and eases it back out towards the pivot by 10 x dt (0: no easing, only the pull-in).
    void keepClear(float dt);
};

}  // namespace kestrel
