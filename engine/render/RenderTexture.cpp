/*
 * Allocates GL storage lazily: the constructor only records a size, and the first bindForDrawing()
 * in a context builds the colour texture, depth buffer and framebuffer. context_ ties those
 * handles to the context that made them, and the destructor, bindForDrawing() and colorTexture()
 * compare it with the current one first. The caller restores its own framebuffer after drawing.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kestrel::engine {

// Sizes are at least 1, so 0 x -5 becomes 1 x 1 and width over height never divides by zero.
RenderTexture::RenderTexture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

RenderTexture::~RenderTexture() {
    // Handles of a context that is gone died with it.
    if (context_ != 0 && context_ == gl::currentContext()) release();
}

// Zero handles are ignored by GL, so a second call does no harm.
void RenderTexture::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
}

bool RenderTexture::bindForDrawing() {
    if (gl::currentContext() == 0) return false;
    if (context_ != gl::currentContext()) {
        framebuffer_ = color_ = depth_ = 0;  // a new context: the old handles are not ours any more
        context_ = gl::currentContext();
        failed_ = false;
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter reads mipmaps; with only level 0 stored, the texture would
        // be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("Render texture {}x{}: the driver refused its framebuffer (status {:#x}); it stays blank",
                       width_, height_, unsigned(status));
            release();
            // context_ stays set, so later calls return false without retrying until the context
            // changes.
            failed_ = true;
        }
    }
    if (failed_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

unsigned RenderTexture::colorTexture() const { return context_ == gl::currentContext() ? color_ : 0; }

}  // namespace kestrel::engine
