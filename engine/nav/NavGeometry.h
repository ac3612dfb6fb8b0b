#pragma once
// The static geometry a navigation bake works on, in world space: triangles to rasterise, solid
// volumes whose insides are not walkable, and link end points. Gathered from the loaded scenes'
// colliders (NavMeshSurface documents which ones count) or built by hand.
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace kestrel::engine {

class GameObject;

class TerrainCollider;
class BoxCollider;
class MeshCollider;

struct NavGeometry {
    /// Nothing under `top` inside the convex footprint (x, z; counter-clockwise seen from above)
    /// is walkable.
    struct Solid {
        std::vector<Vec2> footprint;
        float top = 0.0f;
    };
    struct Link {
        Vec3 start{0.0f}, end{0.0f};
        bool biDirectional = true;
    };

    std::vector<Vec3> vertices;
    /// Three vertex indices per triangle. A triangle is walkable when (v1 - v0) x (v2 - v0) points
    /// up (within the slope limit): counter-clockwise seen from above.
    std::vector<std::uint32_t> triangles;
    /// Per triangle: 1 when it is the surface of solid ground (terrain), so nothing under it is
    /// open space, 0 for a surface with room under it.
    std::vector<std::uint8_t> ground;
    std::vector<Solid> solids;
    std::vector<Link> links;

    /// Every enabled, non-trigger, static terrain, box and mesh collider on an active object of
    /// the loaded scenes whose layer is in layerMask, and every active OffMeshLink, in scene order.
    static NavGeometry gather(int layerMask);
    /// The same from the objects under these roots whose own flags and their parents' are all
    /// on, whether or not they have come to life yet (a scene being built in the background).
    static NavGeometry gatherFrom(int layerMask, const std::vector<GameObject*>& roots);

    /// A height field in the collider's world pose, split as TerrainCollider documents; solid
    /// ground below its surface.
    void addTerrain(const TerrainCollider& terrain);
    /// A solid box: its twelve faces and its footprint.
    void addBox(const BoxCollider& box);
    void addMesh(const MeshCollider& mesh);
    /// A solid box from its world transform (of the unit cube's corners at +-0.5).
    void addBox(const Mat4& boxToWorld);

    bool empty() const { return triangles.empty(); }
    /// Bounds of the vertices (both zero when there are none).
    void bounds(Vec3& min, Vec3& max) const;
};

}  // namespace kestrel::engine
