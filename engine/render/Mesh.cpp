/*
 * Holds the GL side of a mesh: interleaving its arrays into a vertex buffer, uploading it, and
 * binding or drawing the result. Drawing goes through binding, which uploads first when the arrays
 * were marked changed or the handles belong to another context. Contexts are told apart by a
 * serial number kept here, so beginContext must run before a mesh can bind, and endContext makes
 * later binds and destructors leave GL alone.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kestrel::engine {

namespace gl {
namespace {
int liveContext = 0;
// Counts up and is not reset when a context ends: the first context is 1, the next 2. A mesh still
// holding 1 therefore sees that its handles are stale, even if the driver hands out the same names
// again.
int contextSerial = 0;
}  // namespace

int currentContext() { return liveContext; }
void beginContext() { liveContext = ++contextSerial; }
void endContext() { liveContext = 0; }
}  // namespace gl

namespace {

// Interleaved layout: position, normal, colour, texture coordinates.
struct GpuVertex {
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
};

}  // namespace

Mesh::~Mesh() {
    // Handles of a context that is gone died with it.
    if (context_ == 0 || context_ != gl::currentContext()) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

Bounds Mesh::bounds() const {
    if (positions.empty()) return {};
    Vec3 lo = positions.front(), hi = lo;
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

bool Mesh::upload() {
    const std::size_t n = positions.size();
    // Checked before GL is touched, so a refused upload leaves the handles and buffers as they
    // were. Texture coordinates are not required, since a count that does not match falls back to
    // zeros below.
    if (n == 0 || indices.empty() || normals.size() != n || colors.size() != n) return false;
    if (context_ != gl::currentContext()) {
        // A new context: the old handles are not ours to delete any more.
        vao_ = vbo_ = ibo_ = 0;
        context_ = gl::currentContext();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
    }
    std::vector<GpuVertex> data(n);
    for (std::size_t i = 0; i < n; ++i) {
        GpuVertex& v = data[i];
        std::copy_n(&positions[i].x, 3, v.position);
        std::copy_n(&normals[i].x, 3, v.normal);
        std::copy_n(&colors[i].x, 4, v.color);
        if (uvs.size() == n) {
            std::copy_n(&uvs[i].x, 2, v.uv);
        } else {
            v.uv[0] = v.uv[1] = 0.0f;
        }
    }
    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // pointers set below, which is why bind() later needs no more than this one object.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(GpuVertex)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    // After the per-instance attributes 3 to 10.
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    changed_ = false;
    return true;
}

bool Mesh::draw() {
    if (!bind()) return false;
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    return true;
}

bool Mesh::bind() {
    if (gl::currentContext() == 0) return false;
    if (changed_ || context_ != gl::currentContext()) {
        if (!upload()) {
            // Clearing the flag limits the warning to one per change; without it a mesh that
            // cannot be drawn would log on every draw.
            if (changed_)
                Log::warning("Mesh with {} vertices and {} indices is not drawable", positions.size(), indices.size());
            changed_ = false;
            return false;
        }
    }
    if (vao_ == 0) return false;
    glBindVertexArray(vao_);
    return true;
}

}  // namespace kestrel::engine
