#pragma once
// Scales the canvas on its object from its reference resolution to the window. The layout applies
// the 1280 x 720 scale (Layout.h) to every canvas for now; this carries the switch that pages
// turn off with their canvas, and the values a finer scaling will read.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"

namespace kestrel::engine {

class CanvasScaler final : public Component {
public:
    Vec2 referenceResolution{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
};

}  // namespace kestrel::engine
