#pragma once
// Car stand-in (see Car.h): the package's own touch controls, shown while driving. Held buttons:
// GAS and BRAKE at the bottom right, HAND above them, the two steering arrows at the bottom left.
// The panel that is shown (active and enabled) feeds readDrivingInput; hidden, it feeds nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "sdk/car/DrivingInput.h"

namespace kestrel::sdk::car {

class CarControlPanel final : public engine::Component {
  public:
    engine::Ref<engine::Button> throttleButton;
    engine::Ref<engine::Button> brakeButton;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Button> handbrakeButton;

    void OnEnable() override;
    void OnDisable() override;

    /// What its buttons hold down now.
    DrivingInput held() const;

    /// The panel shown now (the last one shown, while it stays so), or null.
    static CarControlPanel* shown();
};

/// Builds the panel as a full-screen group named "Rccpanel" under `parent` (a group of the HUD
/// canvas, laid out on its 1280 x 720 reference), with its buttons; returns the panel.
CarControlPanel* buildControlPanel(engine::GameObject& parent);

}  // namespace kestrel::sdk::car
