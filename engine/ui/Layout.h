#pragma once
// Where UI elements sit on the screen. A root canvas covers the whole screen and maps the
// 1280 x 720 reference canvas onto it with one uniform scale, min(width / 1280, height / 720):
// the reference area always fits, and a screen of another shape gains canvas units along its
// longer side (stretched and edge-anchored elements follow the edges). At 1280 x 720 the scale is 1.
//
// Below the canvas each RectTransform resolves its anchors, pivot, anchored position and size
// against the rectangle of its nearest ancestor that has one (objects without a RectTransform in
// between are passed through). The x and y of the Transform's local scale scale an element about
// its pivot, children included; its local position and rotation play no part in UI layout.
// Screen coordinates are pixels, origin bottom-left, as Input reports them.
#include "engine/math/Math.h"

namespace kestrel::engine {

class RectTransform;

/// An axis-aligned rectangle: x, y its lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    /// Edges included; an empty rectangle contains nothing.
    bool contains(Vec2 p) const {
        return width > 0.0f && height > 0.0f && p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Screen pixels per canvas unit for a screen of that size.
float canvasScale(int screenWidth, int screenHeight);
/// The same for the current screen (Input's screen size; 1280 x 720 without an engine).
float canvasScale();

/// The element's rectangle in screen pixels.
Rect screenRect(const RectTransform& rect);
/// The element's rectangle in its own units, relative to its pivot (lower-left at -pivot * size).
Rect localRect(const RectTransform& rect);
/// Converts a screen point into the element's own units, relative to its pivot. False (and local
/// untouched) when the element's scale on screen is zero in either direction.
bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);

/// An element's placement on screen: its pivot's screen point, screen pixels per unit of its own,
/// and its rectangle relative to the pivot in those units. Used by the event system's walk,
/// which places a whole tree top-down.
struct RectFrame {
    Vec2 origin{0.0f, 0.0f};
    Vec2 unit{1.0f, 1.0f};
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};

    Rect screen() const;
    /// The whole screen in canvas units, as a parent for root elements.
    static RectFrame screenFrame(int screenWidth, int screenHeight);
    /// Places an element inside its parent's frame by its anchors, pivot, position and size.
    static RectFrame place(const RectFrame& parent, const RectTransform& rect);
    /// Covers the parent's rectangle, pivot as given, at the parent's scale (a root canvas).
    static RectFrame cover(const RectFrame& parent, Vec2 pivot);
};

}  // namespace kestrel::engine
