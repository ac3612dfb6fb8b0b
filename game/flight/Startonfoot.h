#pragma once
// Starts the match with the player already on the ground at this object's position, for scenes
// (and tests) that skip the drop: the glide's own landing hand-over, run at once.
#include "engine/core/Component.h"

namespace kestrel {

class Playercontrol;

class Startonfoot : public engine::Component {
public:
    void Start() override;

    /// Takes the player off the transport and lands it where it stands (see
    /// Playerflycontroller::Enableplayernow). Nothing happens to a player that has landed already.
    static void Landnow(Playercontrol& player);
};

}  // namespace kestrel
