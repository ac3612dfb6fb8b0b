/*
 * Gives the element its sprite's width and height as sizeDelta, leaving the anchors alone.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace kestrel::engine {

void Image::setNativeSize() {
    if (!sprite) return;
    rect().sizeDelta = Vec2(float(sprite->width), float(sprite->height));
}

}  // namespace kestrel::engine
