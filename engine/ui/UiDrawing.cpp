/*
 * Wraps the OpenGL calls for drawing streamed, textured triangles. buildUiProgram compiles both
 * stages and links them, passing back 0 and a message on failure, with the objects it made
 * deleted. makeUiVertexArray leaves nothing bound, so a caller binds the vertex array and its
 * buffer again before streamUiVertices, which writes to whichever array buffer is bound.
 */
#include "engine/ui/UiDrawing.h"

#include "engine/render/PictureTextures.h"
#include "engine/ui/Font.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kestrel::engine {

namespace {

GLuint compile(GLenum type, const char* source, const char* what, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The driver's log is cut to fit, with its terminating null, in 1024 bytes.
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(what) + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned buildUiProgram(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, what, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, what, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only marked for deletion and goes when the program does, so this
    // suits both a good and a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(what) + " shader link: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void makeUiVertexArray(unsigned& vao, unsigned& vbo, std::size_t stride,
                       std::initializer_list<UiAttribute> attributes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    for (const UiAttribute& a : attributes) {
        glEnableVertexAttribArray(a.index);
        // The last argument is a byte offset into the buffer bound at this moment, which the
        // vertex array remembers for this attribute.
        glVertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void streamUiVertices(const void* data, std::size_t bytes, std::size_t& capacity) {
    // From a capacity of 1000, a need of 1500 bytes grows it to 2000, and a need of 5000 to
    // exactly 5000.
    if (bytes > capacity) capacity = std::max(bytes, 2 * capacity);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

unsigned makeGlyphTexture(const FontAtlas& atlas) {
    return makeClampedTexture(atlas.width, atlas.height, GL_R8, GL_RED, atlas.coverage.data());
}

void blendUiOver() {
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
    // where the colour factors would leave 0.5. Blending stays on afterwards, so restoring the
    // earlier state is up to the caller.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace kestrel::engine
