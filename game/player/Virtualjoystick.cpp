/*
 * Turns touches on the joystick's background into a direction vector and falls back to the
 * engine's input axes while the stick is centred. A press runs the drag code at once, a release
 * zeroes the vector, and readers poll Horizontal and Vertical. The first touch or key press on the
 * on-foot stick also moves the tutorial on.
 */
#include "game/player/Virtualjoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/world/Tutorialscript.h"

namespace kestrel {

using namespace engine;

void Virtualjoystick::OnEnable() {
    Bgimage = gameObject().getComponent<Image>();
    Transform* knob = transform().child(0);
    Joystickimage = knob ? knob->gameObject().getComponent<Image>() : nullptr;
}

bool Virtualjoystick::touchable() const {
    // With no background image found, the stick counts as touchable.
    const Image* background = Bgimage.get();
    return !background || background->raycastTarget;
}

float Virtualjoystick::Horizontal() const {
    if (inputvector.x != 0.0f) return inputvector.x;
    return touchable() ? Input::getAxis("Horizontal") : 0.0f;
}

float Virtualjoystick::Vertical() const {
    if (inputvector.z != 0.0f) return inputvector.z;
    return touchable() ? Input::getAxis("Vertical") : 0.0f;
}

void Virtualjoystick::Update() {
    // The keys that walk are this stick too: their first press is the tutorial's first step.
    if (Sidecount == 0 && touchable() && (Input::getAxis("Horizontal") != 0.0f || Input::getAxis("Vertical") != 0.0f))
        firstPress();
}

void Virtualjoystick::firstPress() {
    Tutorialscript* tutorial = Tutorialscript::Obj;
    // Acts only while the tutorial's count is 0, so repeated presses change nothing.
    if (tutorial && tutorial->count == 0 && Sidecount == 0) {
        tutorial->count = 1;
        tutorial->HideJoystickhelp();
    }
}

void Virtualjoystick::OnDrag(const PointerEventData& event) {
    Image* background = Bgimage.get();
    if (!background) return;
    RectTransform& rect = background->rect();
    Vec2 local;
    if (!screenPointToLocalPointInRectangle(rect, event.position, local)) return;
    Vec2 size = localRect(rect).size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // On a 200 by 200 background, local (-50, 100) gives u = -0.25 and v = 0.5, so the vector
    // becomes (0.5, 0, 0).
    float u = local.x / size.x;
    float v = local.y / size.y;
    // With the pivot at the bottom-right corner the centre maps to (0, 0).
    inputvector = Vec3(2.0f * u + 1.0f, 0.0f, 2.0f * v - 1.0f);
    // Caps the length at 1: the corner (1, 0, 1) becomes about (0.71, 0, 0.71), so a diagonal is
    // no faster.
    if (math::length(inputvector) > 1.0f) inputvector = math::normalized(inputvector);
    if (Image* knob = Joystickimage.get()) {
        knob->rect().anchoredPosition = Vec2(inputvector.x * size.x / 2.0f, inputvector.z * size.y / 2.0f);
    }
}

void Virtualjoystick::OnPointerDown(const PointerEventData& event) {
    OnDrag(event);
    firstPress();
}

void Virtualjoystick::OnPointerUp(const PointerEventData& /*event*/) {
    inputvector = Vec3(0.0f);
    if (Image* knob = Joystickimage.get()) knob->rect().anchoredPosition = Vec2(0.0f, 0.0f);
}

}  // namespace kestrel
