#pragma once
// Baked navigation meshes on disk, one file per bake input: navmesh-<key>.bin, the key a hash of
// the geometry, links, bounds, settings and the file format. Files are written to a temporary
// name and renamed into place, so processes sharing the directory never read half a file; a
// reader checks the whole file (checksum, key, every tile's layout, and every index and count in a
// tile against the tile's own arrays, which Detour trusts blindly) before using any of it.
#include "engine/nav/NavMeshBuilder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kestrel::engine {

class NavMeshCache {
  public:
    /// Bumped whenever the file layout or the bake itself changes.
    static constexpr std::uint32_t kFormatVersion = 3;

    enum class Load { Loaded, Missing, Damaged };

    static std::uint64_t key(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                             const Vec3& min, const Vec3& max);
    static std::filesystem::path fileFor(const std::filesystem::path& dir, std::uint64_t key);
    /// Reads a cached mesh. Damaged (with the reason in `why`) for a file that is truncated,
    /// corrupt, made for another key, or holds a tile that Detour could not safely be given; out
    /// is left empty then.
    static Load load(const std::filesystem::path& file, std::uint64_t key, BakedNavMesh& out,
                     std::string& why);
    /// Writes the mesh (creating the directory); false with the reason in `why`.
    static bool save(const std::filesystem::path& file, std::uint64_t key, const BakedNavMesh& mesh,
                     std::string& why);

    /// 64-bit hash of bytes, also used for the file's checksum.
    static std::uint64_t hash(const void* data, std::size_t size, std::uint64_t seed = 0);
};

}  // namespace kestrel::engine
