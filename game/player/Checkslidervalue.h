#pragma once
// The look-sensitivity slider of the settings page: shows and stores the saved index.
#include "engine/ui/Slider.h"
#include "engine/core/Component.h"

namespace kestrel {

class Checkslidervalue : public engine::Component {
public:
    /// Look-sensitivity index in use (into the follow camera's table).
    static inline int Sensitivityvalue = 5;

    engine::Ref<engine::Slider> Slidervalue;

    void Awake() override;
    void OnEnable() override;
    /// Bound to the slider's value-changed event: stores the value rounded up.
    void CheckSlidervaluefunc();
};

}  // namespace kestrel
