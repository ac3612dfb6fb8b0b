#pragma once
// A scene's sunlight: a directional light shining along its object's forward (+Z), with the
// ambient light from above and below that goes with it. While one is enabled in an active object
// the scene renderer lights the world with it instead of its own defaults (the newest enabled
// one, when there are several), so a scene such as the menu's showrooms brings its own lighting.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace kestrel::engine {

class Light final : public Component {
public:
    Vec3 color{0.80f, 0.78f, 0.72f};
    /// Light from above and from below; normals in between get a blend.
    Vec3 skyAmbient{0.42f, 0.45f, 0.50f};
    Vec3 groundAmbient{0.28f, 0.26f, 0.22f};

    /// The direction the light travels: the object's forward.
    Vec3 direction() const;
    /// The newest enabled light in an active object, or nullptr.
    static const Light* current();

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void unlist();
    static std::vector<Light*>& enabled();
};

}  // namespace kestrel::engine
