#pragma once
// The GL set-up the screen UI and the world's text lines share: a program from two sources, a
// vertex array of float attributes over one streamed buffer, glyph atlases as textures and the
// blending they draw with. Every call needs a current GL context.
#include <cstddef>
#include <initializer_list>
#include <string>

namespace kestrel::engine {

struct FontAtlas;

/// One float attribute of a vertex: its location, its number of floats, its byte offset.
struct UiAttribute {
    unsigned index;
    int size;
    std::size_t offset;
};

/// Compiles and links the two sources; 0 with the driver's log in `error`, headed by `what`.
unsigned buildUiProgram(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error);
/// A new vertex array over a new buffer with `attributes` laid out in vertices of `stride` bytes.
void makeUiVertexArray(unsigned& vao, unsigned& vbo, std::size_t stride, std::initializer_list<UiAttribute> attributes);
/// Puts `bytes` of vertices into the bound array buffer, orphaned each time so the driver need not
/// wait for the last frame's draws; `capacity` grows by doubling and is kept for the next call.
void streamUiVertices(const void* data, std::size_t bytes, std::size_t& capacity);
/// The atlas's coverage as a one-channel texture, its edges clamped.
unsigned makeGlyphTexture(const FontAtlas& atlas);
/// Turns blending on as the UI draws: colour by its alpha over what is there, alpha added up.
void blendUiOver();

}  // namespace kestrel::engine
