#pragma once
// A camera: what part of the world is seen and how. Drawing comes with the renderer; the values
// are kept headless too, since game logic reads and eases them.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/RenderTexture.h"

#include <cstdint>

namespace kestrel::engine {

/// A half-line: where it starts and its unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera final : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.0f;
    /// Layers drawn: bit n set draws layer n.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Cameras draw in increasing depth; a higher one draws over a lower one.
    float depth = 0.0f;
    bool orthographic = false;
    /// Half the view's height in world units, for orthographic cameras.
    float orthographicSize = 5.0f;
    /// When set, the camera draws into this picture (before the screen's cameras) instead of
    /// onto the screen.
    RenderTexturePtr targetTexture;

    /// The enabled camera tagged "MainCamera" with the lowest depth, or nullptr.
    static Camera* main();

    /// The ray from the camera through a point of a screen of `screenSize` pixels (origin bottom
    /// left, as input gives it): from the camera's position for a perspective camera, from the
    /// point on the view plane for an orthographic one. A screen of no size gives the view axis.
    Ray screenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kestrel::engine
