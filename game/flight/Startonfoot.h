#pragma once
// Starts the match with the player already on the ground at this object's position: the
// hand-over the glide's landing makes, for scenes (and tests) that begin on foot.
#include "engine/core/Component.h"

namespace kestrel {

class Playercontrol;

class Startonfoot : public engine::Component {
public:
    void Start() override;

    /// The landing hand-over: the flight body and capsule go, the character controller comes on,
    /// the on-foot set-up runs and the HUD shows the on-foot controls.
    static void Landnow(Playercontrol& player);
};

}  // namespace kestrel
