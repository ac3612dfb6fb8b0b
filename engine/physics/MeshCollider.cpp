/*
 * Turns a triangle list into a static Bullet mesh shape. The collider keeps the unscaled mesh;
 * each build checks it, copies it with the scale applied and hands the shape and that copy out
 * together. Bullet reads the copy through raw pointers, so it has to live as long as the shape and
 * must not be resized.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace kestrel::engine {

namespace {

// The scaled copy of the mesh Bullet's triangle array points into.
struct MeshStorage final : detail::ShapeStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

}  // namespace

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

bool MeshCollider::buildShape(const Vec3& scale, detail::ShapeBuild& out) const {
    // Integer division drops an incomplete last triangle: 8 indices give 2 triangles, and only the
    // first 6 are copied below.
    std::size_t triangles = indices_.size() / 3;
    if (triangles == 0) return false;
    // Bullet does not check indices itself and would read past the vertices. Leftover indices are
    // checked too, so a bad one there also rejects the mesh.
    for (std::uint32_t i : indices_) {
        if (i >= vertices_.size()) {
            Log::error("MeshCollider on '{}': index {} is past the {} vertices", gameObject().name(), i,
                       vertices_.size());
            return false;
        }
    }
    auto storage = std::make_unique<MeshStorage>();
    storage->vertices.reserve(vertices_.size() * 3);
    // The scale is baked into the copy, so the BVH is built once for the size it is used at.
    for (const Vec3& v : vertices_) {
        Vec3 s = v * scale;
        storage->vertices.insert(storage->vertices.end(), {s.x, s.y, s.z});
    }
    storage->indices.assign(indices_.begin(), indices_.begin() + std::ptrdiff_t(triangles * 3));
    btIndexedMesh mesh;
    mesh.m_numTriangles = int(triangles);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage->indices.data());
    mesh.m_triangleIndexStride = 3 * int(sizeof(int));
    mesh.m_numVertices = int(vertices_.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(storage->vertices.data());
    mesh.m_vertexStride = 3 * int(sizeof(btScalar));
    mesh.m_indexType = PHY_INTEGER;
    // Matches the btScalar vertices only while Bullet is built with single precision.
    mesh.m_vertexType = PHY_FLOAT;
    storage->array = std::make_unique<btTriangleIndexVertexArray>();
    // Copies the small descriptor, so the local mesh may go out of scope, but not the vertex and
    // index data it points to.
    storage->array->addIndexedMesh(mesh, PHY_INTEGER);
    out.shape = std::make_unique<btBvhTriangleMeshShape>(storage->array.get(), true);
    // Moves only the owning pointer; the storage stays at its address, so the shape's pointers
    // into it remain good.
    out.storage = std::move(storage);
    out.concave = true;
    return true;
}

}  // namespace kestrel::engine
