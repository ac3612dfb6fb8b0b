#pragma once
// What a surface looks like: the shader it is drawn with, by name, and the values that shader
// reads. Renderers share materials, so a change to one shows on every renderer that holds it.
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace kestrel::engine {

struct Material {
    /// Name of the shader that draws it ("Standard", "Mobile/Diffuse", ...). The renderer maps
    /// names it does not know to its plain lit shader; "Water" moves bands of light across the
    /// surface, their size set by the texture scale.
    std::string shader = "Standard";
    /// Linear RGBA multiplied into the texture.
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The picture on the surface (none: the colour alone).
    SpritePtr texture;
    /// Repeats of the texture across the surface's UV range.
    Vec2 textureScale{1.0f, 1.0f};
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace kestrel::engine
