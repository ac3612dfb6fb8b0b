#pragma once
// Draws the enabled particle systems and trails as camera-facing quads and ribbons (or ribbons
// lying flat), blended over the opaque world with the depth test on and depth writes off, fogged
// by view depth like the world. All of them go out in at most two draw calls (alpha-blended, then
// additive) from a vertex buffer rebuilt every draw and reused (no allocation once warm); a trail
// with a picture adds the calls its picture needs, drawn by a shader variant of its own. Windowed
// runs only: it needs a current GL context, and must be destroyed before that context is.
#include "engine/math/Math.h"
#include "engine/render/EffectBlend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {

class Camera;
class ParticleSystem;
class PictureTextures;
class Shader;
class TrailRenderer;

struct EffectsStats {
    int drawCalls = 0;
    std::size_t particles = 0;
    std::size_t trailSegments = 0;
};

class EffectsRenderer {
public:
    EffectsRenderer();
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    /// Builds the shader and buffers; false with the reason in `error`.
    bool init(std::string& error);
    /// Draws what `camera` sees of the effects into the current framebuffer (width x height
    /// pixels), over the colour and depth the opaque pass left there. `view` and `projection` are
    /// the ones that pass used for this camera.
    void draw(const Camera& camera, const Mat4& view, const Mat4& projection, int width, int height);
    /// What the last draw drew.
    const EffectsStats& lastDraw() const { return stats_; }
    /// Where trails' pictures come from (repeating textures; not owned, must outlive this or be
    /// cleared). Without it, trails draw in their colours alone.
    void setPictures(PictureTextures* pictures) { pictures_ = pictures; }

private:
    struct Vertex {
        float position[3];
        float corner[2];  // -1..1 across the quad: the fragment stage makes a soft spot of it
        float color[4];
        float uv[2];  // picture coordinates, texture scale applied (trails with a picture)
    };
    struct Batch {
        float depth;  // view depth of its middle: batches draw farthest first
        std::uint32_t firstVertex;
        std::uint32_t quads;
        EffectBlend blend;
        unsigned texture = 0;  // the picture's texture, 0 for none
    };
    void addParticles(const ParticleSystem& system, const Mat4& view, const Vec3& eye, bool orthographic);
    void addTrail(const TrailRenderer& trail, const Mat4& view, const Vec3& eye, bool orthographic);
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& ca, const Vec4& cb,
              const Vec4& cc, const Vec4& cd, bool ribbon, float u0 = 0.0f, float u1 = 0.0f, float v1 = 0.0f);
    void ensureIndices(std::size_t quads);

    std::unique_ptr<Shader> shader_;
    std::unique_ptr<Shader> textured_;  // the same, with the picture multiplied in
    PictureTextures* pictures_ = nullptr;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    std::size_t vboBytes_ = 0;
    std::size_t indexQuads_ = 0;
    std::vector<Vertex> vertices_;                        // reused every draw
    std::vector<Batch> batches_;                          // one per system or trail, reused every draw
    std::vector<Vertex> sorted_;                          // the vertices in drawing order, reused
    std::vector<Batch> runs_;                             // one per draw call, reused
    std::vector<std::pair<float, std::uint32_t>> order_;  // back-to-front scratch for alpha systems
    std::vector<std::uint32_t> indices_;                  // scratch for growing the index buffer
    struct RibbonPoint {
        Vec3 position;
        float age;
        Vec3 side;    // half the width, across the ribbon as the camera sees it
        float along;  // distance from the oldest point, along the ribbon
    };
    std::vector<RibbonPoint> ribbon_;  // one trail's points, reused
    int context_ = 0;
    bool ready_ = false;
    EffectsStats stats_;
};

}  // namespace kestrel::engine
