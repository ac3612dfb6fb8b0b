#include "game/world/Canvashandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"

namespace kestrel {

using namespace engine;

void Canvashandler::OnEnable() { setAll(true); }

void Canvashandler::OnDisable() { setAll(false); }

void Canvashandler::setAll(bool on) {
    GameObject& g = gameObject();
    // Each is optional: a page without a scaler or caster still switches what it has.
    if (auto* canvas = g.getComponent<Canvas>()) canvas->setEnabled(on);
    if (auto* caster = g.getComponent<GraphicRaycaster>()) caster->setEnabled(on);
    if (auto* scaler = g.getComponent<CanvasScaler>()) scaler->setEnabled(on);
}

}  // namespace kestrel
