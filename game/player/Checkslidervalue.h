#pragma once
// The look-sensitivity slider: shows and stores the saved index, and puts it in force. It must
// come to life with its scene (not with a hidden panel), so the saved value holds from the start.
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "game/ProcessState.h"
#include "game/menus/Upgradepage.h"

namespace kestrel {

class Checkslidervalue : public engine::Component {
public:
    /// Look-sensitivity index in use (into the follow camera's table).
    static inline ProcessValue<int> Sensitivityvalue{Upgradepage::kInitialSensitivity};

    engine::Ref<engine::Slider> Slidervalue;

    void Awake() override;
    void OnEnable() override;
    /// Bound to the slider's value-changed event: stores the value rounded up.
    void CheckSlidervaluefunc();
    /// The saved index; the first-launch value while nothing is saved.
    static int Savedvalue();
};

}  // namespace kestrel
