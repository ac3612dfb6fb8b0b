#pragma once
// A UI element showing a texture the renderer draws into (the minimap's overhead view).
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace kestrel::engine {

class RawImage : public Graphic {
public:
    RenderTexturePtr texture;
};

}  // namespace kestrel::engine
