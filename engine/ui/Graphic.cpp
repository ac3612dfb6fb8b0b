/*
 * Finds the element's RectTransform or adds one, already on waking, so that later code can rely on
 * it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace kestrel::engine {

RectTransform& Graphic::rect() {
    RectTransform* r = gameObject().getComponent<RectTransform>();
    return r ? *r : *gameObject().addComponent<RectTransform>();
}

void Graphic::Awake() { rect(); }

}  // namespace kestrel::engine
