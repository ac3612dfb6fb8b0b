#pragma once
// A UI picture or plain coloured rectangle, optionally filled only in part (progress bars,
// countdown rings).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace kestrel::engine {

class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    FillMethod fillMethod = FillMethod::None;

    /// Part shown, clamped to 0..1.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    /// Sizes the element to its picture's pixel size (nothing without a picture).
    void setNativeSize();

private:
    float fillAmount_ = 1.0f;
};

}  // namespace kestrel::engine
