#pragma once
// Developer tool: sets every direct child to one uniform scale when asked.
#include "engine/core/Component.h"

namespace kestrel {

class Scalemanager : public engine::Component {
public:
    /// Set to apply Scalevalue on the next frame; cleared when done.
    bool Scalenow = false;
    float Scalevalue = 25.0f;

    void Update() override;
};

}  // namespace kestrel
