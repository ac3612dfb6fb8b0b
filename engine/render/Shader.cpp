/*
 * Builds a GL program from vertex and fragment source and writes its uniforms by name. build()
 * must succeed before the rest is useful: it stores the program, the context it was made in and an
 * empty location cache. The setters look a name up through location() and write to whichever
 * program GL has bound, so call use() on this shader first.
 */
#include "engine/render/Shader.h"

#include "engine/render/Mesh.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace kestrel::engine {

namespace {

// Returns 0 on failure, with the stage and the driver's log in error; the failed shader object is
// already deleted, so the caller frees nothing.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Shader::~Shader() {
    // GL program names mean something only in their own context; under another one, the same
    // number could delete an unrelated program.
    if (program_ != 0 && context_ == gl::currentContext()) glDeleteProgram(program_);
}

bool Shader::build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute bindings take effect at link time, so these must come before glLinkProgram.
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aNormal");
    glBindAttribLocation(p, 2, "aColor");
    glLinkProgram(p);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    context_ = gl::currentContext();
    // Locations belong to one linked program; those cached from an earlier build could point at
    // other uniforms.
    locations_.clear();
    return true;
}

void Shader::use() const { glUseProgram(program_); }

int Shader::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A missing uniform is cached too, as -1, which GL silently ignores in the setters.
    locations_.emplace(name, loc);
    return loc;
}

void Shader::set(const char* name, const Mat4& v) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(v));
}
void Shader::set(const char* name, const glm::mat3& v) {
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(v));
}
void Shader::set(const char* name, const Vec4& v) { glUniform4fv(location(name), 1, glm::value_ptr(v)); }
void Shader::set(const char* name, const Vec3& v) { glUniform3fv(location(name), 1, glm::value_ptr(v)); }
void Shader::set(const char* name, const Vec2& v) { glUniform2fv(location(name), 1, glm::value_ptr(v)); }
void Shader::set(const char* name, float v) { glUniform1f(location(name), v); }

}  // namespace kestrel::engine
