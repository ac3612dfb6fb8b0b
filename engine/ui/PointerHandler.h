#pragma once
// Pointer events the event system sends to UI elements. A component that wants them derives from
// PointerHandler besides Component and overrides the hooks it needs:
//
//     class Joystick : public Component, public PointerHandler { void OnDrag(...) override; };
//
// A press goes to the object of the topmost graphic under the pointer, or to its nearest
// ancestor that has an active handler; that object then gets the drags and the release even once
// the pointer has left it.
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace kestrel::engine {

class GameObject;

struct PointerEventData {
    /// The touch's finger id (InputState::kMouseFingerId for the mouse).
    int pointerId = 0;
    /// Screen pixels, origin bottom-left.
    Vec2 position{0.0f, 0.0f};
    /// Movement since the last frame.
    Vec2 delta{0.0f, 0.0f};
    /// Where the press began.
    Vec2 pressPosition{0.0f, 0.0f};
    /// The object the press went to.
    Ref<GameObject> pointerPress;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    /// Every frame the pressing pointer moved.
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    /// When the pressing pointer lifts (or is taken away), wherever it is.
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    /// After OnPointerUp, when the pointer lifted over the pressed object.
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

}  // namespace kestrel::engine
