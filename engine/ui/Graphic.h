#pragma once
// Base of drawn UI elements: a colour and whether the element catches pointer presses.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace kestrel::engine {

class RectTransform;

class Graphic : public Component {
public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Catches pointer presses (a shown but untouchable graphic lets them through).
    bool raycastTarget = true;

    /// The element's layout (added with the element when missing).
    RectTransform& rect();

    void Awake() override;
};

}  // namespace kestrel::engine
