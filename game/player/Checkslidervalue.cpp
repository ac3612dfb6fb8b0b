#include "game/player/Checkslidervalue.h"

#include "engine/platform/Prefs.h"
#include "game/menus/Upgradepage.h"

#include <cmath>

namespace kestrel {

using namespace engine;

void Checkslidervalue::Awake() { Sensitivityvalue = Prefs::getInt(Upgradepage::Sensitivityvalue); }

void Checkslidervalue::OnEnable() {
    int saved = Prefs::getInt(Upgradepage::Sensitivityvalue);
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
