#pragma once
// The active scene's rendering settings: fog for now. A scene load puts them back to their
// defaults before the new scene's builder runs.
#include "engine/math/Math.h"

namespace kestrel::engine {

struct FogSettings {
    bool enabled = false;
    Vec4 color{0.72f, 0.80f, 0.88f, 1.0f};
    /// Linear fog: none before startDistance, full at endDistance (world units from the camera).
    float startDistance = 0.0f;
    float endDistance = 300.0f;
};

class RenderSettings {
public:
    static FogSettings& fog();
    /// Back to the defaults (the engine calls this at every scene load).
    static void reset();
};

}  // namespace kestrel::engine
