#pragma once
// A picture a camera draws into instead of the screen (the minimap's overhead view), shown by the
// UI through a RawImage. Headless runs keep the size only; the first windowed draw creates the
// framebuffer in the current GL context.
#include <memory>

namespace kestrel::engine {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    /// Makes its framebuffer the drawing target, creating it when the context is new; false (the
    /// target unchanged) without a context or when the driver refuses the framebuffer.
    bool bindForDrawing();
    /// The colour texture, rows bottom to top as GL keeps them; 0 until drawn in this context.
    unsigned colorTexture() const;

private:
    void release();
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int context_ = 0;  // the GL context the handles belong to; 0: none
    bool failed_ = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace kestrel::engine
