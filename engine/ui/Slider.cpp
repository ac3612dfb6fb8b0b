/*
 * Funnels pointer positions and values set from code into set(), which clamps, rounds, moves the
 * fill and handle, and then tells the listeners. Awake() shows the starting value without
 * notifying.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

void Slider::setMinValue(float v) {
    min_ = whole_ ? std::round(v) : v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = whole_ ? std::round(v) : v;
    set(value_, true);
}

// Rounding the bounds too keeps a rounded value inside the range. Turning this off does not bring
// the old fractions back.
void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    if (on) {
        min_ = std::round(min_);
        max_ = std::round(max_);
    }
    set(value_, true);
}

// Works for a reversed range too: minimum 10, maximum 0, value 7 gives -3 / -10 = 0.3.
float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // The range may run either way (a minimum above the maximum reverses the slider).
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = std::round(v);
    // Also ends the recursion when a listener sets the same value again.
    if (v == value_) return;
    value_ = v;
    show();
    if (!notify) return;
    // A copy: a listener may rebind the list while it runs.
    std::vector<Listener> listeners = onValueChanged;
    for (const Listener& l : listeners) {
        if (l) l(value_);
    }
}

void Slider::show() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = t;
    // Both anchors move together, so the handle keeps its width.
    if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::Awake() { show(); }

void Slider::OnPointerDown(const PointerEventData& event) { follow(event); }
void Slider::OnDrag(const PointerEventData& event) { follow(event); }

void Slider::follow(const PointerEventData& event) {
    if (!interactable) return;
    RectTransform* area = handleArea.get();
    if (!area) area = gameObject().getComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!screenPointToLocalPointInRectangle(*area, event.position, local)) return;
    Rect r = localRect(*area);
    if (r.width <= 0.0f) return;
    // r.x is negative unless the pivot is at the left edge: 200 wide with pivot 0.5, local.x 50
    // gives (50 + 100) / 200 = 0.75. Drags past an edge are clamped.
    setNormalizedValue((local.x - r.x) / r.width);
}

}  // namespace kestrel::engine
