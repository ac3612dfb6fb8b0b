#pragma once
// A value between a minimum and a maximum, set by code or by pressing and dragging across the
// slider: the pointer's x across the handle area picks the value (left edge minimum, right edge
// maximum). Listeners hear every change, from the pointer or from code, once per change.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <vector>

namespace kestrel::engine {

class RectTransform;

class Slider final : public Component, public PointerHandler {
public:
    using Listener = std::function<void(float)>;

    bool interactable = true;
    /// Run with the new value whenever it changes.
    std::vector<Listener> onValueChanged;
    /// The rectangle the pointer's x is read across (the slider's own when unset).
    Ref<RectTransform> handleArea;
    /// Shown state, when set: the fill's right anchor and the handle's anchors follow the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    /// Changing the range or rounding re-applies them to the value (and tells the listeners).
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    /// Clamped to the range and, with whole numbers, rounded to the nearest integer.
    void setValue(float v) { set(v, true); }
    /// As setValue, without telling the listeners (restoring saved settings).
    void setValueWithoutNotify(float v) { set(v, false); }
    /// The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    void set(float v, bool notify);
    void follow(const PointerEventData& event);
    void show();

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace kestrel::engine
