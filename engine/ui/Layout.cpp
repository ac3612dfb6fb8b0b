/*
 * Finds where a UI element sits by walking up its ancestors to the screen, then placing each
 * rectangle inside its parent's on the way back down. The public queries read the resulting frame
 * as screen pixels or as the element's own units. Nothing is cached, so each query repeats the
 * walk and sees the current anchors, scales and screen size.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Core.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

namespace {

Vec2 screenSize() {
    const InputState* in = findSubsystem<InputState>();
    if (!in) return {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return {float(in->screenWidth()), float(in->screenHeight())};
}

/// The nearest ancestor that takes part in layout: one with a RectTransform or a Canvas.
const GameObject* layoutParent(const GameObject& g) {
    // Objects with neither component are stepped over, so their own scale has no effect on the
    // layout.
    for (const Transform* t = g.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.getComponent<RectTransform>() || o.getComponent<Canvas>()) return &o;
    }
    return nullptr;
}

RectFrame resolve(const GameObject& g) {
    const GameObject* parent = layoutParent(g);
    Vec2 screen = screenSize();
    RectFrame p = parent ? resolve(*parent) : RectFrame::screenFrame(int(screen.x), int(screen.y));
    const RectTransform* rt = g.getComponent<RectTransform>();
    // A root canvas is the screen, whatever its own layout says.
    if (!rt) return RectFrame::cover(p, {0.5f, 0.5f});
    // A canvas nested under another layout object skips this case and is placed by its
    // RectTransform like any element.
    if (!parent && g.getComponent<Canvas>()) return RectFrame::cover(p, rt->pivot);
    return RectFrame::place(p, *rt);
}

}  // namespace

float canvasScale(int screenWidth, int screenHeight) {
    // The smaller ratio wins: 1920 x 1200 gives min(1.5, 1.67) = 1.5.
    return std::min(float(screenWidth) / Canvas::kReferenceWidth, float(screenHeight) / Canvas::kReferenceHeight);
}

float canvasScale() {
    Vec2 s = screenSize();
    return canvasScale(int(s.x), int(s.y));
}

Rect RectFrame::screen() const {
    Vec2 a = origin + unit * min;
    Vec2 b = origin + unit * max;
    Vec2 lo = glm::min(a, b);
    Vec2 hi = glm::max(a, b);  // a negative scale mirrors the element
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectFrame RectFrame::screenFrame(int screenWidth, int screenHeight) {
    float s = canvasScale(screenWidth, screenHeight);
    RectFrame f;
    f.unit = Vec2(s);
    // At 1920 x 1200 the frame is 1280 x 800 units. A screen without area has scale 0 and gets an
    // empty frame, which avoids dividing by zero.
    f.max = s > 0.0f ? Vec2(float(screenWidth), float(screenHeight)) / s : Vec2(0.0f);
    return f;
}

// With a 1280 x 720 parent, anchors and pivot at (1, 1), size 200 x 50 and position (-10, -10),
// the pivot lands at (1270, 710) and the rectangle runs from (-200, -50) to (0, 0) around it.
RectFrame RectFrame::place(const RectFrame& parent, const RectTransform& rect) {
    Vec2 span = parent.max - parent.min;
    Vec2 anchorLo = parent.min + rect.anchorMin * span;
    Vec2 anchorHi = parent.min + rect.anchorMax * span;
    Vec2 size = anchorHi - anchorLo + rect.sizeDelta;
    Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * rect.pivot + rect.anchoredPosition;
    Vec3 scale = rect.transform().localScale();
    RectFrame f;
    f.origin = parent.origin + parent.unit * pivotAt;
    // The scale goes into the unit, not the size, so it acts about the pivot and passes on to
    // children.
    f.unit = parent.unit * Vec2(scale.x, scale.y);
    f.min = -rect.pivot * size;
    f.max = (Vec2(1.0f) - rect.pivot) * size;
    return f;
}

RectFrame RectFrame::cover(const RectFrame& parent, Vec2 pivot) {
    Vec2 size = parent.max - parent.min;
    Vec2 pivotAt = parent.min + size * pivot;
    RectFrame f;
    f.origin = parent.origin + parent.unit * pivotAt;
    f.unit = parent.unit;
    f.min = -pivot * size;
    f.max = (Vec2(1.0f) - pivot) * size;
    return f;
}

Rect screenRect(const RectTransform& rect) { return resolve(rect.gameObject()).screen(); }

Rect localRect(const RectTransform& rect) {
    RectFrame f = resolve(rect.gameObject());
    return {f.min.x, f.min.y, f.max.x - f.min.x, f.max.y - f.min.y};
}

bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local) {
    RectFrame f = resolve(rect.gameObject());
    // Checked before the division below; only the magnitude matters, so mirrored elements still
    // convert.
    if (std::abs(f.unit.x) < 1e-9f || std::abs(f.unit.y) < 1e-9f) return false;
    local = (screenPoint - f.origin) / f.unit;
    return true;
}

}  // namespace kestrel::engine
