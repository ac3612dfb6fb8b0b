#pragma once
// Builds meshes from primitives, each placed by a transform and coloured, so static geometry can
// be merged into few meshes (one draw call each). Normals follow the winding: for a triangle
// (a, b, c) the face normal is (b - a) x (c - a) and points out of solids, as the terrain
// collider's walkable side does.
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <functional>

namespace kestrel::engine {

class TerrainCollider;

class MeshBuilder {
public:
    /// A flat triangle (its own three vertices).
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color);
    /// A flat quad a-b-c-d, split along a-c; texture coordinates (0,0), (0,1), (1,1), (1,0) at its
    /// corners, so a box's faces and a plane each show the whole picture.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& color);
    /// Box of full edge lengths `size`, centred on the transform's origin.
    void addBox(const Vec3& size, const Vec4& color, const Mat4& transform = Mat4(1.0f));
    /// Smooth sphere; segments around Y (at least 3), rings from pole to pole (at least 2).
    void addSphere(float radius, const Vec4& color, const Mat4& transform = Mat4(1.0f), int segments = 16,
                   int rings = 8);
    /// Capsule along Y, `height` from tip to tip (at least 2 * radius), centred on the origin.
    void addCapsule(float radius, float height, const Vec4& color, const Mat4& transform = Mat4(1.0f),
                    int segments = 16, int rings = 8);
    /// Closed cylinder along Y, centred on the origin.
    void addCylinder(float radius, float height, const Vec4& color, const Mat4& transform = Mat4(1.0f),
                     int segments = 16);
    /// Plane in XZ facing +Y, centred on the origin.
    void addPlane(const Vec2& size, const Vec4& color, const Mat4& transform = Mat4(1.0f));
    /// The cells [row0, row0 + cellRows) x [col0, col0 + cellCols) of a height grid laid out as
    /// TerrainCollider's (heights[row * cols + col], rows along +Z, point (0, 0) at the local
    /// origin), flat shaded, split along the collider's diagonal. `colorOf` gets each triangle's
    /// centre and face normal. A coarser level takes every `step`-th point; its `skirt` (metres)
    /// hangs a strip down from the region's edges, so no gap opens where it meets a finer level.
    using TerrainColor = std::function<Vec4(const Vec3& centre, const Vec3& normal)>;
    void addTerrain(const std::vector<float>& heights, int rows, int cols, float cellSize, int row0, int col0,
                    int cellRows, int cellCols, const TerrainColor& colorOf, int step = 1, float skirt = 0.0f);
    /// Every triangle of `mesh`, transformed, its colours multiplied by `tint`.
    void addMesh(const Mesh& mesh, const Mat4& transform = Mat4(1.0f), const Vec4& tint = Vec4(1.0f));

    std::size_t vertexCount() const { return mesh_->positions.size(); }
    bool empty() const { return mesh_->indices.empty(); }
    /// The mesh so far; the builder starts a fresh one.
    MeshPtr build();

    // One-primitive shortcuts.
    static MeshPtr box(const Vec3& size, const Vec4& color = Vec4(1.0f));
    static MeshPtr sphere(float radius, const Vec4& color = Vec4(1.0f), int segments = 16, int rings = 8);
    static MeshPtr capsule(float radius, float height, const Vec4& color = Vec4(1.0f), int segments = 16,
                           int rings = 8);
    static MeshPtr cylinder(float radius, float height, const Vec4& color = Vec4(1.0f), int segments = 16);
    static MeshPtr plane(const Vec2& size, const Vec4& color = Vec4(1.0f));
    /// A chunk of a terrain collider's grid, in the collider's local space.
    static MeshPtr terrainChunk(const TerrainCollider& terrain, int row0, int col0, int cellRows, int cellCols,
                                const TerrainColor& colorOf, int step = 1, float skirt = 0.0f);

private:
    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec4& c, const Vec2& uv = Vec2(0.0f));
    // A surface of revolution around Y from a profile of (radius, y) points, smooth normals given.
    void addLathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& profileNormals, const Vec4& color,
                  const Mat4& transform, int segments);
    MeshPtr mesh_ = std::make_shared<Mesh>();
};

}  // namespace kestrel::engine
