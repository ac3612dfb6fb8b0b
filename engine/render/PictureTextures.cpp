/*
 * Uploads pictures to OpenGL once and hands back the same texture while the picture lives. The
 * cache is keyed by the picture's address but holds only a weak reference, so dropUnused can free
 * the textures of pictures that are gone. Making and deleting textures needs a current GL context,
 * in the destructor too.
 */
#include "engine/render/PictureTextures.h"

#include <epoxy/gl.h>

namespace kestrel::engine {

unsigned makeClampedTexture(int w, int h, unsigned internalFormat, unsigned format, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed; GL's default alignment of 4 would expect padding after rows whose
    // byte length is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), w, h, 0, GLenum(format), GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

PictureTextures::~PictureTextures() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture);
}

unsigned PictureTextures::textureFor(const SpritePtr& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4) {
        return 0;
    }
    auto it = entries_.find(picture.get());
    // A new picture can get a dead one's address, so a key match counts only if the weak reference
    // still leads to this picture.
    if (it != entries_.end() && it->second.picture.lock() == picture) return it->second.texture;
    if (it != entries_.end()) glDeleteTextures(1, &it->second.texture);
    GLuint t = makeClampedTexture(picture->width, picture->height, GL_RGBA8, GL_RGBA, picture->rgba.data());
    // Relies on makeClampedTexture leaving the new texture bound.
    if (repeat_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    entries_[picture.get()] = {picture, t};
    return t;
}

void PictureTextures::dropUnused() {
    std::erase_if(entries_, [](auto& entry) {
        if (!entry.second.picture.expired()) return false;
        glDeleteTextures(1, &entry.second.texture);
        return true;
    });
}

}  // namespace kestrel::engine
