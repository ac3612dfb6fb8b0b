#pragma once
// A pressable UI element: a click runs the operations bound to it. Pointer down and up can be
// bound too (held buttons such as fire). The event system drives it through its pointer hooks.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <vector>

namespace kestrel::engine {

class Button final : public Component, public PointerHandler {
public:
    using Action = std::function<void()>;

    bool interactable = true;
    std::vector<Action> onClick;
    std::vector<Action> onPointerDown;
    std::vector<Action> onPointerUp;

    /// Runs the click operations (when interactable and active), as a press and release would.
    void click();
    void pointerDown();
    void pointerUp();

    /// Pressed and let go by something other than a pointer (a key or a pad button): the
    /// pointer's down, then its up and, when `withClick`, the click.
    void press() {
        pressed_ = true;
        pointerDown();
    }
    void release(bool withClick) {
        pressed_ = false;
        pointerUp();
        if (withClick) click();
    }

    /// Held by a pointer or a shortcut right now (the UI renderer draws it darker).
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override {
        pressed_ = true;
        pointerDown();
    }
    void OnPointerUp(const PointerEventData&) override {
        pressed_ = false;
        pointerUp();
    }
    void OnPointerClick(const PointerEventData&) override { click(); }
    // A hidden button gets no pointer up: it must not come back looking held.
    void OnDisable() override { pressed_ = false; }

private:
    void run(const std::vector<Action>& actions);

    bool pressed_ = false;
};

}  // namespace kestrel::engine
