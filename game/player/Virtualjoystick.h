#pragma once
// The on-screen stick: dragged to walk on foot or to steer while gliding. It sits on the
// joystick's background image (pivot at its bottom-right corner); the knob is its first child.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"

namespace kestrel {

class Virtualjoystick : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::Image> Bgimage;
    engine::Ref<engine::Image> Joystickimage;
    /// x is the horizontal axis, z the vertical one, y stays 0; length at most 1.
    engine::Vec3 inputvector{0.0f};
    /// Only a joystick with 0 advances the tutorial (the on-foot one).
    int Sidecount = 0;

    /// The stick's x, or the engine's "Horizontal" axis while the stick is centred (and the
    /// stick is touchable: keys cannot walk with a stick that cannot be touched).
    float Horizontal() const;
    /// The stick's z, or the engine's "Vertical" axis while the stick is centred and touchable.
    float Vertical() const;
    /// Its background takes touches (the tutorial turns that off between its steps).
    bool touchable() const;

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

private:
    // The first use of the on-foot stick moves the tutorial past its first step.
    void firstPress();
};

}  // namespace kestrel
