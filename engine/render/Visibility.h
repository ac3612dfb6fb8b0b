#pragma once
// Which renderers some enabled camera sees: a frustum test of each renderer's world box against
// every camera whose culling mask includes the renderer's layer. It runs at the end of every
// frame, headless too, so logic that asks "is it on screen" behaves the same with or without a
// window (the answer is the last frame's, as after a real render).
#include <vector>

namespace kestrel::engine {

class Camera;
class Renderer;
struct Bounds;

class VisibilitySystem {
public:
    /// Tests every registered renderer; aspect is the screen's width over height.
    void update(float aspect);

    void add(Renderer& renderer);
    void remove(Renderer& renderer);
    void add(Camera& camera);
    void remove(Camera& camera);

    /// The frustum test alone, for one box and one camera.
    static bool inFrustum(const Camera& camera, const Bounds& worldBox, float aspect);

private:
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
};

}  // namespace kestrel::engine
