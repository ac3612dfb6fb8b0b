#pragma once
// The first scene's opener: leaves the start-up screen for the menu scene (build index 1) on the
// first frame. The ad scheduler takes this over once it decides when the menu opens.
#include "engine/core/Component.h"

namespace kestrel {

class Startupscene : public engine::Component {
public:
    int Menusceneindex = 1;
    void Start() override;
};

}  // namespace kestrel
