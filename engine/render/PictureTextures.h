#pragma once
// GL textures of pictures, uploaded on first use and kept while the picture lives. Needs a
// current GL context for every call, the destructor included.
#include "engine/render/Sprite.h"

#include <unordered_map>

namespace kestrel::engine {

class PictureTextures {
public:
    /// `repeat`: coordinates past 0..1 wrap round (world surfaces with a texture scale), with
    /// mipmaps for the distance; otherwise the edge pixels stretch (UI pictures).
    explicit PictureTextures(bool repeat) : repeat_(repeat) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    /// The picture's texture; 0 when it carries no pixels (headless-made or malformed pictures).
    unsigned textureFor(const SpritePtr& picture);
    /// Gives back the textures of pictures that are gone.
    void dropUnused();

private:
    struct Entry {
        std::weak_ptr<const Sprite> picture;
        unsigned texture = 0;
    };
    bool repeat_;
    // By address; the weak pointer tells a new picture at a reused address from the old one.
    std::unordered_map<const Sprite*, Entry> entries_;
};

/// A texture of w x h pixels in the given formats, linear filtering, edges clamped.
unsigned makeClampedTexture(int w, int h, unsigned internalFormat, unsigned format, const void* pixels);

}  // namespace kestrel::engine
