#pragma once
// A straight-flying projectile that hurts the player: 2 units a physics step, checking 5 units
// ahead, gone at the first thing it meets.
#include "engine/core/Component.h"

namespace kestrel {

class Bulletscript : public engine::Component {
public:
    static constexpr float kStep = 2.0f;
    static constexpr float kLookAhead = 5.0f;

    void FixedUpdate() override;
};

}  // namespace kestrel
