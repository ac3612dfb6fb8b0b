#pragma once
// A linked GLSL program and its uniforms by name. Needs a current GL context.
#include "engine/math/Math.h"

#include <string>
#include <unordered_map>

namespace kestrel::engine {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Compiles and links; false with the driver's log in `error`. Attribute locations 0, 1, 2
    /// are bound to aPosition, aNormal, aColor (the Mesh layout).
    bool build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
    bool valid() const { return program_ != 0; }
    void use() const;

    void set(const char* name, const Mat4& value);
    void set(const char* name, const glm::mat3& value);
    void set(const char* name, const Vec4& value);
    void set(const char* name, const Vec3& value);
    void set(const char* name, const Vec2& value);
    void set(const char* name, float value);

private:
    int location(const char* name);
    unsigned program_ = 0;
    int context_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace kestrel::engine
