#pragma once
// Bakes a tiled navigation mesh (Recast) from NavGeometry. Tiles are built in parallel, one
// Recast context per thread, and come out in a fixed order, so the result is the same bytes
// whatever the scheduling. Works on any thread; touches no engine state.
#include "engine/math/Math.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuildSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::engine {

/// One tile's Detour data, as dtCreateNavMeshData made it (before dtNavMesh::addTile).
struct NavMeshTile {
    int x = 0, y = 0;
    std::vector<unsigned char> data;
};

/// A baked mesh: the Detour mesh parameters and its tiles in the order they are added.
struct BakedNavMesh {
    float origin[3] = {0, 0, 0};
    float tileWidth = 0, tileHeight = 0;
    int maxTiles = 0, maxPolys = 0;
    std::vector<NavMeshTile> tiles;
    int polygonCount = 0;
};

class NavMeshBuilder {
  public:
    /// dtPolyRef has 32 bits here: tile bits plus polygon bits may not exceed this.
    static constexpr int kRefBits = 22;

    /// The bounds a bake uses: the given ones, or the geometry's where they are both zero (and its
    /// height range where the given one is empty).
    static void resolveBounds(const NavGeometry& geometry, const Vec3& boundsMin, const Vec3& boundsMax,
                              Vec3& min, Vec3& max);
    /// Bakes the geometry inside [min, max] on `threads` threads (0: the hardware's). False, with
    /// the reason in `error`, when nothing could be built; tiles that fail are left out and
    /// reported in `problems` (one line each).
    static bool bake(const NavGeometry& geometry, const NavMeshBuildSettings& settings, const Vec3& min,
                     const Vec3& max, BakedNavMesh& out, std::string& error,
                     std::vector<std::string>& problems, int threads = 0);
};

}  // namespace kestrel::engine
