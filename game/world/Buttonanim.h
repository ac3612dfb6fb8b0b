#pragma once
// A pulsing button: whatever scale its tween left it at, it is shown next time at full size.
#include "engine/core/Component.h"

namespace kestrel {

class Buttonanim : public engine::Component {
public:
    /// Kept for the scenes that set it; the pulse does not read it.
    int delayvalue = 1;

    void OnDisable() override;
};

}  // namespace kestrel
