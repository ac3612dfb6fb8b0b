#pragma once
// A line of text standing in the world, such as a name over a character's head: laid in the
// object's XY plane, centred on its origin, readable when seen along the object's +Z (+X to the
// viewer's right). Every enabled one on an active object is listed, so the windowed renderer
// draws all that a camera sees together (TextMeshRenderer), after the world, hidden behind what
// stands in front of them.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel::engine {

class TextMesh final : public Component {
public:
    std::string text;
    /// Height of a line in world units.
    float characterSize = 0.3f;
    Vec4 color{1.0f};
    /// Drawn only this near a camera (world units).
    float maxDistance = 60.0f;
    /// Through a perspective camera a line far off grows so it is never drawn shorter than this
    /// many pixels (0: its world size wherever it is).
    float minPixelHeight = 0.0f;

    /// Every enabled text mesh on an active object, in enable order (changes on removal).
    static const std::vector<TextMesh*>& enabledTextMeshes();

    ~TextMesh() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void unlist();
    std::size_t listed_ = kNotListed;
    static constexpr std::size_t kNotListed = ~std::size_t(0);
};

}  // namespace kestrel::engine
