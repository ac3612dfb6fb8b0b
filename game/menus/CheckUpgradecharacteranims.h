#pragma once
// A character model on the character page: it goes back to its place and plays its idle each
// time it is shown, and the page moves it in and out of view along world x.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>

namespace kestrel {

class CheckUpgradecharacteranims : public engine::Component {
public:
    /// The trigger that turns the model round, as the page plays it on a switch.
    static constexpr const char* kTurnTrigger = "New Trigger 8";

    /// Number of the model's idle: its trigger is "New Trigger " followed by this number.
    int animationclipnumbe = 1;
    engine::Ref<engine::Animator> Playernaim;
    engine::Vec3 Initialpos{0.0f}, Initialrot{0.0f}, Initialscalevaues{1.0f};

    void Awake() override;
    void OnEnable() override;

    /// Puts the model at world x = value, keeping y and z.
    void Setposition(float value);
    void Playdefaultanim();
    /// The idle's trigger name.
    std::string Idletrigger() const { return "New Trigger " + std::to_string(animationclipnumbe); }
};

}  // namespace kestrel
