#pragma once
// The crosshair's parts spread round the screen's centre: each an image placed along its own
// direction at the spread in use, which eases towards the rest spread (15 pixels) with an
// ease-in, ease-out curve.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace kestrel {

class Crosshair : public engine::Component {
public:
    struct Part {
        engine::Ref<engine::Image> image;
        engine::Vec2 up{0.0f, 1.0f};  // direction from the centre
    };

    // ---- Scene values ------------------------------------------------------------------------
    std::string CrosshairName;
    std::vector<Part> parts;
    float defaultSpread = 15.0f;  // pixels from the centre at rest
    float spreadSpeed = 0.2f;     // seconds of one approach
    bool allowSpread = true;

    // ---- Working state -----------------------------------------------------------------------
    float currentSpread = 15.0f;
    float targetSpread = 15.0f;
    float spreadT = 0.0f;
    bool isSpreadWorking = true;
    engine::Quat defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Start() override;
    void Update() override;
};

}  // namespace kestrel
