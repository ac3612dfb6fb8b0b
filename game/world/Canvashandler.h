#pragma once
// Switches a page's canvas, ray caster and canvas scaler with its object: a hidden page is off
// throughout, and all three come back when it is shown again.
#include "engine/core/Component.h"

namespace kestrel {

class Canvashandler : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void setAll(bool on);
};

}  // namespace kestrel
