/*
 * Keeps baked navigation meshes on disk, filed under a 64-bit hash of the geometry, settings and
 * bounds they came from. key computes that hash, fileFor turns it into a file name, and save and
 * load both take the key so that it is also stored in the file and compared. The same hash
 * function makes the checksum in the last eight bytes. save appends fields to a Writer in exactly
 * the order load takes them out of a Reader, so the two must change together. load works from the
 * outside in: checksum, magic, version, key, mesh header, then the tiles, whose blobs are checked
 * in place before they are copied out.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/nav/NavInternal.h"

#include <recastnavigation/DetourCommon.h>

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace kestrel::engine {

namespace {

constexpr char kMagic[8] = {'K', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;

// r must lie in 1 to 63: with 0 the right shift would be by 64 bits, which is undefined.
std::uint64_t rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

/// Chains values into one key hash.
class KeyHasher {
  public:
    // Hashes the object's raw bytes, so T must be trivially copyable and free of padding;
    // indeterminate padding would give equal values different keys.
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof(T));
    }
    // The running hash seeds the next call, so the order of calls matters, and so does how the
    // bytes are split among them.
    void bytes(const void* data, std::size_t size) { h_ = NavMeshCache::hash(data, size, h_); }
    std::uint64_t finish() const { return h_; }

  private:
    std::uint64_t h_ = 0;
};

/// Appends plain values to a byte buffer.
class Writer {
  public:
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof(T));
    }
    void bytes(const void* data, std::size_t size) {
        out.insert(out.end(), static_cast<const unsigned char*>(data),
                   static_cast<const unsigned char*>(data) + size);
    }
    std::vector<unsigned char> out;
};

/// Reads plain values from a byte buffer; every read is bounds-checked.
class Reader {
  public:
    // Borrows the buffer, which must outlive the reader.
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    bool value(T& v) {
        return bytes(&v, sizeof(T));
    }
    bool bytes(void* out, std::size_t size) {
        // Subtracting on the right cannot wrap because pos_ never passes size_, whereas pos_ +
        // size could for a huge size. A refused read moves nothing and leaves the output as it
        // was.
        if (size > size_ - pos_) return false;
        std::memcpy(out, data_ + pos_, size);
        pos_ += size;
        return true;
    }
    std::size_t remaining() const { return size_ - pos_; }
    const unsigned char* here() const { return data_ + pos_; }
    // Unchecked, unlike the reads: the caller must first compare n with remaining(), as load does
    // for a tile's size.
    void skip(std::size_t n) { pos_ += n; }

  private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

/// Element `index` of an array of T starting at `base` (the blob need not be aligned for T).
template <typename T>
T element(const unsigned char* base, std::size_t index) {
    T v;
    std::memcpy(&v, base + index * sizeof(T), sizeof(T));
    return v;
}

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}

/// Checks that every index and count in the tile stays inside the tile's own arrays. Detour
/// trusts them all: addTile follows the polygons' vertex and neighbour indices while it links the
/// tile, and queries follow the detail meshes, the search tree and the links' polygons.
bool indicesLookRight(const unsigned char* data, const dtMeshHeader& h, std::string& why) {
    // Stores the reason and returns false, so that a failed check is a single return statement.
    auto bad = [&](const char* reason) {
        why = reason;
        return false;
    };
    if (h.maxLinkCount < 1) return bad("a tile has no room for links");
    // Ground polygons come first and link polygons last, so offMeshBase separates the two kinds.
    // The loops below rely on this to tell them apart by index alone.
    if (h.offMeshBase + h.offMeshConCount != h.polyCount)
        return bad("a tile's link polygons are not the last of its polygons");
    if (h.detailMeshCount != h.offMeshBase) return bad("a tile's detail meshes do not match its polygons");
    // The comparison is negated so that NaN fails it too; infinity is greater than zero and needs
    // the separate test.
    if (!finite(h.bmin, 3) || !finite(h.bmax, 3) || !std::isfinite(h.walkableClimb) ||
        !(h.bvQuantFactor > 0.0f) || !std::isfinite(h.bvQuantFactor)) {
        return bad("a tile's bounds are not numbers");
    }
    // Walks the arrays in the order Detour lays them out, each padded to four bytes. The offsets
    // stay inside the blob only because tileLooksRight has already bounded the counts and matched
    // their total to the blob's size, so this must not be called before those checks.
    const unsigned char* d = data + dtAlign4(int(sizeof(dtMeshHeader)));
    const unsigned char* verts = d;
    d += dtAlign4(int(sizeof(float)) * 3 * h.vertCount);
    const unsigned char* polys = d;
    d += dtAlign4(int(sizeof(dtPoly)) * h.polyCount);
    d += dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount);  // written by Detour, not read
    const unsigned char* detailMeshes = d;
    d += dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount);
    const unsigned char* detailVerts = d;
    d += dtAlign4(int(sizeof(float)) * 3 * h.detailVertCount);
    const unsigned char* detailTris = d;
    d += dtAlign4(4 * h.detailTriCount);
    const unsigned char* bvTree = d;
    d += dtAlign4(int(sizeof(dtBVNode)) * h.bvNodeCount);
    const unsigned char* offMeshCons = d;

    for (int i = 0; i < 3 * h.vertCount; ++i) {
        if (!std::isfinite(element<float>(verts, std::size_t(i))))
            return bad("a tile's vertex is not a number");
    }
    for (int i = 0; i < 3 * h.detailVertCount; ++i) {
        if (!std::isfinite(element<float>(detailVerts, std::size_t(i))))
            return bad("a tile's detail vertex is not a number");
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly poly = element<dtPoly>(polys, std::size_t(i));
        const bool link = i >= h.offMeshBase;
        if (poly.getType() != (link ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
            return bad("a tile's polygon is of the wrong kind for its place");
        // A link is a segment with two ends; a ground polygon has from three corners up to
        // Detour's limit.
        if (link ? poly.vertCount != 2 : poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return bad("a tile's polygon has an impossible number of corners");
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount)
                return bad("a tile's polygon uses a vertex the tile does not have");
            const unsigned short nei = poly.neis[j];
            // Zero means no neighbour. With DT_EXT_LINK set, the low bits are a tile side from 0
            // to 7, so 0x8002 passes and 0x8008 does not. Otherwise the value is a polygon index
            // plus one: 5 means polygon 4, which needs an offMeshBase of at least 5.
            const bool ok =
                nei == 0 || ((nei & DT_EXT_LINK) ? (nei & ~DT_EXT_LINK) < 8 : nei - 1 < h.offMeshBase);
            if (!ok) return bad("a tile's polygon has a neighbour the tile does not have");
        }
        // Links have no detail mesh, and detailMeshCount equals offMeshBase, so reading on with a
        // link's index would run past that array.
        if (link) continue;
        const dtPolyDetail pd = element<dtPolyDetail>(detailMeshes, std::size_t(i));
        if (pd.triCount < 1) return bad("a tile's polygon has no detail triangles");
        // Summed in 64 bits, since a base near the 32-bit limit would wrap round: 0xFFFFFFFF plus
        // 2 would become 1 and pass.
        if (std::uint64_t(pd.vertBase) + pd.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(pd.triBase) + pd.triCount > std::uint64_t(h.detailTriCount)) {
            return bad("a tile's detail mesh reaches past the tile's detail vertices or triangles");
        }
        for (int t = 0; t < pd.triCount; ++t) {
            // Indices below the polygon's corner count name its corners and later ones its own
            // detail vertices. With 4 corners and 2 detail vertices, 0 to 5 are valid and 6 is
            // refused. The fourth byte holds edge flags, not an index, so it is skipped.
            for (int k = 0; k < 3; ++k) {
                const unsigned char v =
                    detailTris[(std::size_t(pd.triBase) + std::size_t(t)) * 4 + std::size_t(k)];
                if (v >= poly.vertCount + pd.vertCount)
                    return bad("a tile's detail triangle uses a vertex its polygon does not have");
            }
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // A negative i is the distance to jump when the subtree is skipped. At index 10 of 16
        // nodes, -6 lands exactly on the end and passes, while -7 is refused. Widening before the
        // negation keeps the smallest int from overflowing.
        const dtBVNode node = element<dtBVNode>(bvTree, std::size_t(i));
        // A leaf names a ground polygon; any other node says how far on its subtree ends.
        const bool ok = node.i >= 0 ? node.i < h.offMeshBase : -std::int64_t(node.i) <= h.bvNodeCount - i;
        if (!ok) return bad("a tile's search tree points outside the tile");
    }
    // Connection i must belong to polygon offMeshBase + i, because Detour finds the connection by
    // subtracting offMeshBase from the polygon's index. The six floats are the two end points, and
    // side 0xff means that no neighbouring tile's side is involved.
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection con = element<dtOffMeshConnection>(offMeshCons, std::size_t(i));
        if (con.poly != h.offMeshBase + i || !finite(con.pos, 6) || !(con.rad >= 0.0f) ||
            !std::isfinite(con.rad) || (con.side != 0xff && con.side >= 8)) {
            return bad("a tile's link does not match its polygon");
        }
    }
    return true;
}

/// Checks a tile blob the way dtNavMesh::addTile will read it, so bad data never reaches Detour.
bool tileLooksRight(const unsigned char* data, std::size_t size, const BakedNavMesh& mesh, int x, int y,
                    std::string& why) {
    if (size < sizeof(dtMeshHeader)) {
        why = "a tile is shorter than its header";
        return false;
    }
    dtMeshHeader h;
    // Copied out rather than cast, as the blob sits at an arbitrary offset in the file's bytes.
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        why = "a tile has the wrong magic number or version";
        return false;
    }
    if (h.x != x || h.y != y || h.layer != 0) {
        why = "a tile's grid position does not match its entry";
        return false;
    }
    // The limit of 16777216 also keeps the int products below from overflowing: the largest
    // element, a 36-byte off-mesh connection, gives about 604 million, well under the int maximum.
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts) {
        if (c < 0 || c > (1 << 24)) {
            why = "a tile has an impossible element count";
            return false;
        }
    }
    if (h.polyCount > mesh.maxPolys || h.offMeshBase < 0 || h.offMeshBase > h.polyCount) {
        why = "a tile has more polygons than its references can name";
        return false;
    }
    const std::size_t expected = std::size_t(dtAlign4(int(sizeof(dtMeshHeader)))) +
                                 std::size_t(dtAlign4(int(sizeof(float)) * 3 * h.vertCount)) +
                                 std::size_t(dtAlign4(int(sizeof(dtPoly)) * h.polyCount)) +
                                 std::size_t(dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount)) +
                                 std::size_t(dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount)) +
                                 std::size_t(dtAlign4(int(sizeof(float)) * 3 * h.detailVertCount)) +
                                 std::size_t(dtAlign4(4 * h.detailTriCount)) +
                                 std::size_t(dtAlign4(int(sizeof(dtBVNode)) * h.bvNodeCount)) +
                                 std::size_t(dtAlign4(int(sizeof(dtOffMeshConnection)) * h.offMeshConCount));
    // Must match exactly, so both a short blob and one with extra bytes are refused.
    if (expected != size) {
        why = "a tile's size does not match its contents";
        return false;
    }
    return indicesLookRight(data, h, why);
}

}  // namespace

// Takes eight bytes at a time, then the rest singly: 20 bytes make two words and four single
// bytes. Words are read in the machine's own byte order. Changing a constant or step here changes
// both keys and checksums, so files already saved would no longer be found or accepted.
std::uint64_t NavMeshCache::hash(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Mixing in the length separates inputs that differ only in how they are split. The added one
    // makes even an empty input alter the seed.
    std::uint64_t h = seed ^ (kPrime2 * (std::uint64_t(size) + 1));
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h ^= rotl(w * kPrime2, 31) * kPrime1;
        // The rotation makes a word's position count, and the added constant keeps a run of zero
        // words from leaving a zero state unchanged.
        h = rotl(h, 27) * kPrime1 + 0x85EBCA77C2B2AE63ULL;
    }
    for (; i < size; ++i) {
        h ^= std::uint64_t(p[i]) * kPrime1;
        h = rotl(h, 11) * kPrime2;
    }
    // Final avalanche, so that nearby inputs land far apart.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

// Whatever influences a bake has to be fed in here; an input left out could change while the key
// stayed the same, and load would then accept a stale mesh.
std::uint64_t NavMeshCache::key(const NavGeometry& g, const NavMeshBuildSettings& s, const Vec3& min,
                                const Vec3& max) {
    KeyHasher k;
    k.value(kFormatVersion);
    k.value(int(DT_NAVMESH_VERSION));
    k.value(int(sizeof(dtPolyRef)));
    // Gathered as floats so that the block has no padding and can be hashed in one go.
    const float settings[] = {s.agentRadius,
                              s.agentHeight,
                              s.agentMaxClimb,
                              s.agentMaxSlope,
                              s.cellSize,
                              s.cellHeight,
                              float(s.tileSize),
                              s.minRegionArea,
                              s.mergeRegionArea,
                              s.maxEdgeLength,
                              s.maxSimplificationError,
                              s.detailSampleDistance,
                              s.detailSampleMaxError};
    k.bytes(settings, sizeof(settings));
    k.value(min);
    k.value(max);
    k.value(std::uint64_t(g.vertices.size()));
    k.bytes(g.vertices.data(), g.vertices.size() * sizeof(Vec3));
    k.value(std::uint64_t(g.triangles.size()));
    k.bytes(g.triangles.data(), g.triangles.size() * sizeof(std::uint32_t));
    // Needs no count in front, because hash mixes in the size itself.
    k.bytes(g.ground.data(), g.ground.size());
    k.value(std::uint64_t(g.solids.size()));
    // Hashed member by member, because a solid's footprint is held elsewhere and the struct's own
    // bytes would not reflect its points.
    for (const NavGeometry::Solid& solid : g.solids) {
        k.value(std::uint64_t(solid.footprint.size()));
        k.bytes(solid.footprint.data(), solid.footprint.size() * sizeof(Vec2));
        k.value(solid.top);
    }
    k.value(std::uint64_t(g.links.size()));
    for (const NavGeometry::Link& link : g.links) {
        k.value(link.start);
        k.value(link.end);
        k.value(std::uint8_t(link.biDirectional ? 1 : 0));
    }
    return k.finish();
}

// The key is padded to 16 hex digits, so 0x2A gives navmesh-000000000000002a.bin.
std::filesystem::path NavMeshCache::fileFor(const std::filesystem::path& dir, std::uint64_t key) {
    return dir / fmt::format("navmesh-{:016x}.bin", key);
}

NavMeshCache::Load NavMeshCache::load(const std::filesystem::path& file, std::uint64_t key, BakedNavMesh& out,
                                      std::string& why) {
    // Cleared first, so the caller gets an empty mesh on Missing as well as on Damaged.
    out = BakedNavMesh{};
    std::error_code ec;
    // An error while looking also counts as Missing, as does a directory of that name; why is left
    // untouched here.
    if (!std::filesystem::is_regular_file(file, ec)) return Load::Missing;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return Load::Damaged;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "it cannot be read";
        return Load::Damaged;
    }
    // Takes the reason by value because one caller passes why itself. Clearing out drops the
    // header fields and tiles read so far.
    auto damaged = [&](std::string reason) {
        why = std::move(reason);
        out = BakedNavMesh{};
        return Load::Damaged;
    };
    // Must come before the checksum is located, since the size minus 8 would wrap for a shorter
    // file.
    if (bytes.size() < sizeof(kMagic) + 8) return damaged("it is too short");
    std::uint64_t stored;
    std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
    if (hash(bytes.data(), bytes.size() - 8) != stored)
        return damaged("its checksum does not match (truncated or corrupt)");

    // Leaves out the checksum, so that remaining() reaches zero right after the last tile.
    Reader r(bytes.data(), bytes.size() - 8);
    char magic[8];
    std::uint32_t version = 0;
    std::uint64_t fileKey = 0;
    std::int32_t tileCount = 0;
    if (!r.bytes(magic, 8) || std::memcmp(magic, kMagic, 8) != 0)
        return damaged("it is not a navigation mesh file");
    if (!r.value(version) || version != kFormatVersion)
        return damaged(fmt::format("it has format {}, not {}", version, kFormatVersion));
    if (!r.value(fileKey) || fileKey != key) return damaged("it was made for other geometry");
    if (!r.bytes(out.origin, sizeof(out.origin)) || !r.value(out.tileWidth) || !r.value(out.tileHeight) ||
        !r.value(out.maxTiles) || !r.value(out.maxPolys) || !r.value(out.polygonCount) ||
        !r.value(tileCount)) {
        return damaged("its header is cut short");
    }
    // The negated comparisons refuse NaN. The positive counts matter to the next check as well,
    // which converts them to unsigned and takes logarithms.
    if (!(out.tileWidth > 0.0f) || !(out.tileHeight > 0.0f) || out.maxTiles <= 0 || out.maxPolys <= 0 ||
        tileCount < 0 || tileCount > out.maxTiles || !finite(out.origin, 3) ||
        !std::isfinite(out.tileWidth) || !std::isfinite(out.tileHeight)) {
        return damaged("its header is inconsistent");
    }
    // What a bake could have made: the tile and polygon numbers share the reference's bits.
    if (int(dtIlog2(dtNextPow2(unsigned(out.maxTiles))) + dtIlog2(dtNextPow2(unsigned(out.maxPolys)))) >
        NavMeshBuilder::kRefBits) {
        // For example, 1000 tiles round up to 1024 and take 10 bits, and 4096 polygons take 12,
        // which just fits in 22; 1025 tiles would take 11 and end up here.
        return damaged("its header asks for more tiles and polygons than references can name");
    }
    // A bounded allocation by now: tileCount is at most maxTiles, which the bit check holds to
    // 4194304.
    out.tiles.reserve(std::size_t(tileCount));
    for (int i = 0; i < tileCount; ++i) {
        NavMeshTile tile;
        std::uint32_t size = 0;
        // Comparing size with what remains is what makes the here() and skip() calls below stay
        // inside the buffer.
        if (!r.value(tile.x) || !r.value(tile.y) || !r.value(size) || size > r.remaining()) {
            return damaged("a tile entry is cut short");
        }
        // One bad tile rejects the whole file, so a partly loaded mesh is never returned.
        if (!tileLooksRight(r.here(), size, out, tile.x, tile.y, why)) return damaged(why);
        tile.data.assign(r.here(), r.here() + size);
        r.skip(size);
        out.tiles.push_back(std::move(tile));
    }
    if (r.remaining() != 0) return damaged("it has bytes after the last tile");
    return Load::Loaded;
}

bool NavMeshCache::save(const std::filesystem::path& file, std::uint64_t key, const BakedNavMesh& mesh,
                        std::string& why) {
    Writer w;
    w.bytes(kMagic, sizeof(kMagic));
    // load reads this back as four bytes, so the constant's type must keep that width.
    w.value(kFormatVersion);
    w.value(key);
    w.bytes(mesh.origin, sizeof(mesh.origin));
    w.value(mesh.tileWidth);
    w.value(mesh.tileHeight);
    w.value(mesh.maxTiles);
    w.value(mesh.maxPolys);
    w.value(mesh.polygonCount);
    w.value(std::int32_t(mesh.tiles.size()));
    for (const NavMeshTile& tile : mesh.tiles) {
        w.value(tile.x);
        w.value(tile.y);
        w.value(std::uint32_t(tile.data.size()));
        w.bytes(tile.data.data(), tile.data.size());
    }
    // The hash is computed before value appends it, so it covers everything but itself, as load
    // expects.
    w.value(hash(w.out.data(), w.out.size()));

    std::error_code ec;
    // A directory that already exists is not an error and leaves ec clear.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        why = fmt::format("cannot create {}: {}", file.parent_path().string(), ec.message());
        return false;
    }
    // A name of our own, then one rename: other processes see the old file or the whole new one.
    static std::atomic<unsigned> counter{0};
    // The suffix is added to the full name, so the temporary file lies in the same directory and
    // the rename stays within one file system. The process id separates processes, and the atomic
    // counter separates saves within one.
    std::filesystem::path temp = file;
    temp += fmt::format(".{}.{}.tmp", ::getpid(), counter.fetch_add(1));
    {
        std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
        outFile.write(reinterpret_cast<const char*>(w.out.data()), std::streamsize(w.out.size()));
        // Closed before the test, so that a failure while flushing the last bytes is noticed too.
        outFile.close();
        if (!outFile) {
            std::filesystem::remove(temp, ec);
            why = fmt::format("cannot write {}", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites ec.
        why = fmt::format("cannot rename {} to {}: {}", temp.string(), file.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace kestrel::engine
