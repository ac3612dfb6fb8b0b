#pragma once
// The first scene's opener: leaves the start-up screen for the menu scene (build index 1) on the
// first frame. The ad scheduler takes this over once it decides when the menu opens.
#include "engine/core/GameObject.h"

namespace kestrel {

class Startupscene : public engine::Component {
public:
    int Menusceneindex = 1;
    /// The start-up screen, hidden as the menu opens.
    engine::Ref<engine::GameObject> Loading;
    void Start() override;
};

}  // namespace kestrel
