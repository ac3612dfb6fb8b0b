#pragma once
// Keeps a page's canvas, ray caster and canvas scaler switched with its object, so a hidden page
// neither draws nor takes presses even while a parent keeps it in the hierarchy's bookkeeping.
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
