#include "game/player/Checkslidervalue.h"

#include "engine/platform/Prefs.h"

#include <cmath>

namespace kestrel {

using namespace engine;

int Checkslidervalue::Savedvalue() {
    // An absent key reads as 0, the slowest look: a battle entered before the first-launch
    // values exist keeps the default instead.
    if (!Prefs::hasKey(Upgradepage::Sensitivityvalue)) return Upgradepage::kInitialSensitivity;
    return Prefs::getInt(Upgradepage::Sensitivityvalue);
}

void Checkslidervalue::Awake() { Sensitivityvalue = Savedvalue(); }

void Checkslidervalue::OnEnable() {
    int saved = Savedvalue();
    // Shown without raising the changed event: showing the saved value must not save it again.
    if (Slider* slider = Slidervalue.get()) slider->setValueWithoutNotify(float(saved));
    Sensitivityvalue = saved;
}

void Checkslidervalue::CheckSlidervaluefunc() {
    Slider* slider = Slidervalue.get();
    if (!slider) return;
    Prefs::setInt(Upgradepage::Sensitivityvalue, int(std::ceil(slider->value())));
    Sensitivityvalue = Prefs::getInt(Upgradepage::Sensitivityvalue);
}

}  // namespace kestrel
