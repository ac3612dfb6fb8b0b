#pragma once
// Draws the world's text meshes (TextMesh) through each camera as the scene renderer's overlay:
// every line the camera sees (on its culling mask, in its frustum, within the line's own reach)
// in one draw call from one bold DejaVu atlas, after the opaque world, tested against its depth
// and not writing it, each glyph over a dark shadow so the line reads over sky and ground alike.
// Line layouts are kept per text mesh until its text changes, so a frame only places quads.
//
// init and draw need the window's GL context current; destroy the renderer before the context.
#include "engine/render/SceneRenderer.h"

#include <memory>
#include <string>

namespace kestrel::engine {

class TextMeshRenderer final : public WorldOverlay {
public:
    TextMeshRenderer();
    ~TextMeshRenderer() override;
    TextMeshRenderer(const TextMeshRenderer&) = delete;
    TextMeshRenderer& operator=(const TextMeshRenderer&) = delete;

    /// Loads the font and builds the shader; false with the reason in `error`.
    bool init(std::string& error);
    int draw(const Camera& camera, const Mat4& view, const Mat4& projection, int width, int height) override;
    /// Lines the last draw placed.
    int lastLines() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::engine
