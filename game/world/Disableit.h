#pragma once
// Hides its object a short while after each showing: pooled effects, shells and bullets go back
// to their pool this way.
#include "engine/core/Component.h"

namespace kestrel {

class Disableit : public engine::Component {
public:
    /// Seconds of game time the object stays shown.
    float Timedelay = 0.15f;

    /// Restarts the delay: an object handed out again hides Timedelay after this showing, never
    /// earlier because of a call left over from the previous one.
    void OnEnable() override;
    /// Drops the pending hide: there is nothing left to hide.
    void OnDisable() override;

    void Disableobjnow();
};

}  // namespace kestrel
