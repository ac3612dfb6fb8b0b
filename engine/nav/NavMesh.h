#pragma once
// Static facade over the running engine's navigation mesh (main thread only). The mesh is baked
// by a NavMeshSurface when its scene wakes; until then, and after it is unloaded, every query
// answers false.
//
// Areas: the baked ground is area kNavWalkableArea, links (OffMeshLink) are kNavJumpArea. An area
// mask has bit n set for area n; kNavAllAreas takes every area.
#include "engine/math/Math.h"

#include <vector>

namespace kestrel::engine {

inline constexpr int kNavAllAreas = -1;
inline constexpr int kNavWalkableArea = 0;
inline constexpr int kNavJumpArea = 2;

struct NavMeshHit {
    Vec3 position{};
    Vec3 normal{};  ///< raycast: the blocking edge's normal (horizontal); samplePosition: +Y
    float distance = 0;
    bool hit = false;
};

struct OffMeshLinkData {
    bool valid = false;
    Vec3 startPos{};  ///< where the agent leaves the mesh, in its direction of travel
    Vec3 endPos{};    ///< where it lands
};

struct NavMeshPath {
    /// Start, every turn, end (the end of a partial path is the reachable point nearest the target).
    std::vector<Vec3> corners;
    bool complete = false;
};

class NavMesh {
  public:
    static bool hasMesh();
    /// Nearest point on the mesh within maxDistance (3D distance) of source.
    static bool samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance,
                               int areaMask = kNavAllAreas);
    /// Traces along the mesh surface from source towards target (like a 2D ray on the polygons).
    /// Returns true when something blocks the way before target (hit.position = where it stopped),
    /// and also true when source is not on the mesh (hit at source, distance 0). A zero-length
    /// trace from a point on the mesh is not blocked. Without a block, hit.position is target
    /// brought onto the mesh surface. Links are never crossed.
    static bool raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask = kNavAllAreas);
    /// A random point on the mesh within radius (horizontal) of centre, reachable from the mesh
    /// point under centre without leaving the circle; draws on the engine random generator, so a
    /// seed gives the same points. False when centre is not on the mesh.
    static bool randomPointInRadius(const Vec3& centre, float radius, Vec3& out);
    /// The shortest route from `from` (on the mesh) to `to` (within a few metres of it). True when
    /// a route was found, complete or partial (path.complete tells which).
    static bool calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path,
                              int areaMask = kNavAllAreas);
};

}  // namespace kestrel::engine
