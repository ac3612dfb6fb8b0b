#pragma once
// Triangle geometry with a position, a normal and a colour per vertex. The data lives on the CPU
// (headless runs and tests read it); the first draw with a GL context uploads it once. Renderers
// share meshes through MeshPtr.
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrel::engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    /// Linear RGBA, multiplied by the material colour when drawn.
    std::vector<Vec4> colors;
    /// Texture coordinates, one per vertex (or none: all zero).
    std::vector<Vec2> uvs;
    /// Three per triangle, into the vertex arrays.
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Box around every vertex (empty box at the origin for an empty mesh).
    Bounds bounds() const;
    /// Call after changing the arrays of a mesh that was drawn already, so the next draw uploads again.
    void markChanged() { changed_ = true; }

    /// Uploads when needed and issues one draw call. Needs a current GL context opened through
    /// SceneRenderer; false (nothing drawn) for an empty or inconsistent mesh.
    bool draw();
    /// Uploads when needed and binds the vertex array, for a caller that adds its own attributes
    /// (per-instance data) and issues the draw; false as for draw().
    bool bind();

private:
    bool upload();
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    int context_ = 0;  // the GL context the handles belong to; 0: none
    bool changed_ = true;
};

using MeshPtr = std::shared_ptr<Mesh>;

namespace gl {
/// The GL context meshes upload into. SceneRenderer sets it when it starts and clears it before
/// the context goes, so meshes that outlive the window never call GL without a context.
int currentContext();
void beginContext();
void endContext();
}  // namespace gl

}  // namespace kestrel::engine
