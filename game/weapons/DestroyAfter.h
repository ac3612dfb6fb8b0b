#pragma once
// Hides its object a while after each showing, as Disableit does: for pooled effects, which go
// back to their pool this way (the object is never destroyed).
#include "engine/core/Component.h"

namespace kestrel {

class DestroyAfter : public engine::Component {
public:
    /// Seconds of game time the object stays shown.
    float destroyAfter = 0.15f;

    /// Restarts the delay, so a reused object stays its full time.
    void OnEnable() override;
    /// Drops the pending hide: there is nothing left to hide.
    void OnDisable() override;

    void Setfalse();
};

}  // namespace kestrel
