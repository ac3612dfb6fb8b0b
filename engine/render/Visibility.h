#pragma once
// Which renderers some enabled camera sees: a frustum test of each renderer's world box against
// every camera whose culling mask includes the renderer's layer. It runs at the end of every
// frame, headless too, so logic that asks "is it on screen" behaves the same with or without a
// window (the answer is the last frame's, as after a real render).
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestrel::engine {

class Camera;
class Renderer;
struct Bounds;

class VisibilitySystem {
public:
    /// The running engine's visibility system.
    static VisibilitySystem& current();

    /// Tests every registered renderer; aspect is the screen's width over height.
    void update(float aspect);

    void add(Renderer& renderer);
    void remove(Renderer& renderer);
    void add(Camera& camera);
    void remove(Camera& camera);

    /// Enabled cameras in an active object, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }

    /// The frustum test alone, for one box and one camera.
    static bool inFrustum(const Camera& camera, const Bounds& worldBox, float aspect);

    /// One camera's frustum, prepared once for many boxes.
    struct Frustum {
        struct Plane {
            Vec3 n;  // inward, in the camera's space
            float d;
        };
        Mat4 toCamera{1.0f};
        std::array<Plane, 6> planes{};
        std::uint32_t cullingMask = 0;
        float scale = 1.0f;

        Frustum() = default;
        Frustum(const Camera& camera, float aspect);
        bool contains(const Bounds& worldBox) const;
    };

private:
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Frustum> frusta_;  // reused every update
};

}  // namespace kestrel::engine
