#pragma once
// Destroys its object `lifetime` seconds after the object's first frame: for one-off effects
// placed in the scene. Never on a pooled template, whose instances must live on.
#include "engine/core/Component.h"

namespace kestrel {

class DestroyExplosion : public engine::Component {
public:
    /// Seconds of game time from the first frame to the destruction.
    int lifetime = 5;

    /// The destruction is asked for once, at the first frame: asking again every frame would
    /// never bring it earlier.
    void Start() override;
};

}  // namespace kestrel
