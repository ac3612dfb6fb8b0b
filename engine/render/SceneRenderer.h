#pragma once
// Draws the loaded scenes' mesh renderers through every enabled camera, lowest depth first, with
// one directional light, ambient light and the scene's linear fog. What a camera sees of one mesh
// goes out in a single instanced draw call (a character is a score of boxes on one shared mesh).
// Windowed runs only: it needs the window's GL context to be current, and must be destroyed
// before that context is.
#include "engine/math/Math.h"
#include "engine/render/EffectsRenderer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {

class Camera;
class Mesh;
class MeshRenderer;
class PictureTextures;
class Renderer;
class Shader;
struct Material;
struct Sprite;

/// Something drawn over each camera's world with that camera's matrices and its depth still
/// bound (world-space text): set on the scene renderer, which calls it after the opaque world.
class WorldOverlay {
public:
    virtual ~WorldOverlay() = default;
    /// Draws what `camera` sees of it; returns the draw calls made.
    virtual int draw(const Camera& camera, const Mat4& view, const Mat4& projection, int width, int height) = 0;
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    std::size_t triangles = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the shaders; false with the reason in `error`.
    bool init(std::string& error);
    /// Draws a frame into the current framebuffer of width x height pixels.
    void render(int width, int height);
    /// What the last render drew (effects' draw calls included).
    const RenderStats& lastFrame() const { return stats_; }
    /// What the last render drew of particles and trails, over all its cameras.
    const EffectsStats& lastEffects() const { return effectStats_; }

    /// Cleared to when fog is off (with fog on the sky takes the fog colour, so far things fade into it).
    Vec4 skyColor{0.58f, 0.74f, 0.90f, 1.0f};
    /// The direction the sunlight travels (towards the ground).
    Vec3 sunDirection{-0.35f, -0.85f, 0.40f};
    Vec3 sunColor{0.80f, 0.78f, 0.72f};
    /// Light from above and from below; normals in between get a blend.
    Vec3 skyAmbient{0.42f, 0.45f, 0.50f};
    Vec3 groundAmbient{0.28f, 0.26f, 0.22f};
    /// Renderers seen through a camera that share a mesh go out in one instanced draw call; off,
    /// every renderer is a draw call of its own (same pixels).
    bool instancing = true;
    /// Particles and trails over each camera's world; off, only the opaque world is drawn.
    bool effects = true;
    /// Drawn after each camera's world, before its effects; not owned (null: none).
    WorldOverlay* overlay = nullptr;

    /// Bits of a shader variant.
    static constexpr int kTexturedBit = 1, kWaterBit = 2, kInstancedBit = 4, kVariants = 8;

private:
    void drawCamera(const Camera& camera, int width, int height);
    void selectLevels(const Camera& camera);
    bool hiddenByLevel(const Renderer* renderer) const;
    // What the shader reads of a material besides its colour.
    struct Surface {
        const Sprite* picture = nullptr;
        Vec2 scale{1.0f, 1.0f};
        bool water = false;
        bool operator==(const Surface& o) const { return picture == o.picture && scale == o.scale && water == o.water; }
        bool operator<(const Surface& o) const {
            if (picture != o.picture) return std::less<const Sprite*>()(picture, o.picture);
            if (scale.x != o.scale.x) return scale.x < o.scale.x;
            if (scale.y != o.scale.y) return scale.y < o.scale.y;
            return water < o.water;
        }
    };
    struct Visible {
        Mesh* mesh;
        const MeshRenderer* renderer;
        Surface surface;
        float depth;          // nearest view depth of its box
        std::uint32_t order;  // place in the renderer list, to break ties the same way every run
    };
    static Surface surfaceOf(const Material* material);
    /// Makes the variant for the group's surface current (`current` tracks it) and sets its
    /// picture and texture scale.
    Shader& useSurface(bool instanced, const Visible& v, Shader*& current);
    // A run of visible renderers sharing a mesh, drawn together.
    struct Group {
        std::size_t begin, end;
        std::size_t first;  // its first instance in the instance buffer
        bool instanced;
    };
    std::vector<Camera*> cameras_;  // reused every frame
    std::vector<Group> groups_;     // reused every camera
    // Numbers camera passes, for the renderers' level-of-detail marks (never 0).
    std::uint64_t lodPass_ = 0;
    std::array<std::unique_ptr<Shader>, 8> shaders_;  // by variant
    // Particles and trails, drawn over each camera's opaque pass with its depth.
    std::unique_ptr<EffectsRenderer> effects_;
    std::unique_ptr<PictureTextures> pictures_;
    unsigned instanceBuffer_ = 0;
    std::vector<Visible> visible_;  // reused every camera
    // One instance's attributes, in the instanced shader's location order.
    struct InstanceData {
        float model[16];
        float normal[9];
        float color[4];
    };
    std::vector<InstanceData> instanceData_;  // reused every camera
    bool ready_ = false;
    RenderStats stats_;
    EffectsStats effectStats_;
};

}  // namespace kestrel::engine
