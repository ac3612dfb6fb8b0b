#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (the canvas is
// 1280 x 720 and scaled to the window).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace kestrel::engine {

class RectTransform final : public Component {
public:
    /// Fractions of the parent's rectangle that the element's corners hang from.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The element's own origin inside its rectangle (0,0 bottom-left, 1,1 top-right).
    Vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchors' reference point.
    Vec2 anchoredPosition{0.0f, 0.0f};
    /// Size added to the anchors' span (the full size when both anchors coincide).
    Vec2 sizeDelta{100.0f, 100.0f};

    /// Places the element: anchors and pivot at one point, a size, an offset.
    void place(Vec2 anchor, Vec2 size, Vec2 position = {0, 0}, Vec2 pivotPoint = {0.5f, 0.5f}) {
        anchorMin = anchorMax = anchor;
        sizeDelta = size;
        anchoredPosition = position;
        pivot = pivotPoint;
    }
    /// Stretches the element over its parent's whole rectangle.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

}  // namespace kestrel::engine
