#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace kestrel::engine {

namespace {

/// Collects Recast's error lines for one tile (one context per thread: Recast's are not shared).
class BuildContext final : public rcContext {
  public:
    BuildContext() : rcContext(true) {}
    std::vector<std::string> errors;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors.emplace_back(msg, std::size_t(std::max(len, 0)));
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

/// Everything the tile builds share, prepared once on the calling thread.
struct Plan {
    const NavGeometry* geometry = nullptr;
    rcConfig base{};
    Vec3 min{0.0f}, max{0.0f};
    float tileWorld = 0.0f;
    float border = 0.0f;  // world size of a tile's border
    int tilesX = 0, tilesY = 0;
    int maxPolys = 0;
    std::vector<unsigned char> areas;  // per triangle: walkable or not, by slope
    // Triangles and solids touching each tile (with its border), as offsets into flat lists.
    std::vector<std::uint32_t> triStart, triList;
    std::vector<std::uint32_t> solidStart, solidList;
    std::vector<float> solidVerts;  // footprints as x, top, z triples
    std::vector<std::uint32_t> solidVertStart;
    // Links, in Detour's layout.
    std::vector<float> linkVerts, linkRadius;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDirs;
    std::vector<unsigned int> linkIds;
};

struct TileResult {
    std::vector<unsigned char> data;
    int polygons = 0;
    std::vector<std::string> problems;
};

/// Sutherland-Hodgman against one axis-aligned line: keeps the side where sign * (p[axis] - at) >= 0.
int clipAgainst(const Vec3* in, int n, Vec3* out, int axis, float at, float sign) {
    int m = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float dj = sign * (in[j][axis] - at), di = sign * (in[i][axis] - at);
        if ((dj >= 0.0f) != (di >= 0.0f)) out[m++] = in[j] + (in[i] - in[j]) * (dj / (dj - di));
        if (di >= 0.0f) out[m++] = in[i];
    }
    return m;
}

/// The part of the ground plane a tile rasterises: its heightfield's footprint within the bounds.
struct ClipRect {
    float x0, z0, x1, z1;
};

/// Rasterises a triangle cut to the clip rectangle first. Recast 1.5.1 clamps the rows and
/// columns of triangles that reach past a tile's edge instead of cutting them, which puts stray
/// spans along the edge; cut pieces never reach past it.
bool rasterizeClipped(rcContext& ctx, rcHeightfield& hf, const ClipRect& clip, const Vec3& a, const Vec3& b,
                      const Vec3& c, unsigned char area, int mergeThreshold) {
    const float x0 = clip.x0, x1 = clip.x1, z0 = clip.z0, z1 = clip.z1;
    const Vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    if (hi.x < x0 || lo.x > x1 || hi.z < z0 || lo.z > z1) return true;
    if (lo.x >= x0 && hi.x <= x1 && lo.z >= z0 && hi.z <= z1) {
        return rcRasterizeTriangle(&ctx, &a.x, &b.x, &c.x, area, hf, mergeThreshold);
    }
    Vec3 p[8] = {a, b, c}, q[8];
    int n = 3;
    n = clipAgainst(p, n, q, 0, x0, 1.0f);
    n = clipAgainst(q, n, p, 0, x1, -1.0f);
    n = clipAgainst(p, n, q, 2, z0, 1.0f);
    n = clipAgainst(q, n, p, 2, z1, -1.0f);
    for (int i = 1; i + 1 < n; ++i) {
        if (!rcRasterizeTriangle(&ctx, &p[0].x, &p[i].x, &p[i + 1].x, area, hf, mergeThreshold)) return false;
    }
    return true;
}

/// Rasterises a triangle of solid ground: each voxel column it crosses gets one span from the
/// bottom of the heightfield up to the surface, so nothing under the ground reads as open space
/// (a slab buried under a hill, say). The span's top is the surface's mean height over the voxel,
/// rounded to the nearest voxel, so slopes are not lifted by the voxel's highest corner. Cut to
/// the clip rectangle like rasterizeClipped.
bool rasterizeGround(rcContext& ctx, rcHeightfield& hf, const ClipRect& clip, const Vec3& a, const Vec3& b,
                     const Vec3& c, unsigned char area, int mergeThreshold) {
    const float cs = hf.cs, ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    const Vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    if (hi.x < clip.x0 || lo.x > clip.x1 || hi.z < clip.z0 || lo.z > clip.z1) return true;
    if (hi.y < hf.bmin[1]) return true;
    const int z0 =
        std::clamp(int(std::floor((std::max(lo.z, clip.z0) - hf.bmin[2]) * ics)), 0, hf.height - 1);
    const int z1 =
        std::clamp(int(std::floor((std::min(hi.z, clip.z1) - hf.bmin[2]) * ics)), 0, hf.height - 1);
    const Vec3 tri[3] = {a, b, c};
    Vec3 row[8], scratch[8], cell[8];
    for (int z = z0; z <= z1; ++z) {
        const float cz = hf.bmin[2] + float(z) * cs;
        int n = clipAgainst(tri, 3, scratch, 2, std::max(cz, clip.z0), 1.0f);
        n = clipAgainst(scratch, n, row, 2, std::min(cz + cs, clip.z1), -1.0f);
        if (n < 3) continue;
        float rowLo = row[0].x, rowHi = row[0].x;
        for (int i = 1; i < n; ++i) {
            rowLo = std::min(rowLo, row[i].x);
            rowHi = std::max(rowHi, row[i].x);
        }
        const int x0 =
            std::clamp(int(std::floor((std::max(rowLo, clip.x0) - hf.bmin[0]) * ics)), 0, hf.width - 1);
        const int x1 =
            std::clamp(int(std::floor((std::min(rowHi, clip.x1) - hf.bmin[0]) * ics)), 0, hf.width - 1);
        for (int x = x0; x <= x1; ++x) {
            const float cx = hf.bmin[0] + float(x) * cs;
            int m = clipAgainst(row, n, scratch, 0, std::max(cx, clip.x0), 1.0f);
            m = clipAgainst(scratch, m, cell, 0, std::min(cx + cs, clip.x1), -1.0f);
            if (m < 3) continue;
            float top = 0.0f;
            for (int i = 0; i < m; ++i) top += cell[i].y;
            const float above = top / float(m) - hf.bmin[1];
            if (above < 0.0f) continue;
            const int smax = std::clamp(int(std::lround(above * ich)), 1, RC_SPAN_MAX_HEIGHT);
            if (!rcAddSpan(&ctx, hf, x, z, 0, static_cast<unsigned short>(smax), area, mergeThreshold))
                return false;
        }
    }
    return true;
}

/// Range of tile indices along one axis whose bordered extent overlaps [lo, hi].
bool tileRange(float lo, float hi, float origin, float tile, float border, int count, int& first, int& last) {
    first = int(std::floor((lo - origin - border) / tile));
    last = int(std::floor((hi - origin + border) / tile));
    if (last < 0 || first >= count) return false;
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    return true;
}

void prepare(const NavGeometry& g, const NavMeshBuildSettings& s, Plan& p) {
    const int triangles = int(g.triangles.size() / 3);
    const float walkableThreshold = std::cos(s.agentMaxSlope * math::kDeg2Rad);
    p.areas.resize(std::size_t(triangles));
    for (int t = 0; t < triangles; ++t) {
        const Vec3& a = g.vertices[g.triangles[std::size_t(t) * 3]];
        const Vec3& b = g.vertices[g.triangles[std::size_t(t) * 3 + 1]];
        const Vec3& c = g.vertices[g.triangles[std::size_t(t) * 3 + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        p.areas[std::size_t(t)] =
            len > 0.0f && n.y / len > walkableThreshold ? RC_WALKABLE_AREA : RC_NULL_AREA;
    }

    const int tiles = p.tilesX * p.tilesY;
    // Two passes (count, then fill) give every tile its list without a vector per tile.
    auto bucket = [&](int count, auto&& boundsOf, std::vector<std::uint32_t>& start,
                      std::vector<std::uint32_t>& list) {
        start.assign(std::size_t(tiles) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::uint32_t> fill;
            if (pass == 1) {
                for (int i = 0; i < tiles; ++i) start[std::size_t(i) + 1] += start[std::size_t(i)];
                list.resize(start.back());
                fill.assign(start.begin(), start.end() - 1);
            }
            for (int item = 0; item < count; ++item) {
                Vec3 lo, hi;
                if (!boundsOf(item, lo, hi)) continue;
                if (hi.y < p.min.y || lo.y > p.max.y) continue;
                int x0, x1, y0, y1;
                if (!tileRange(lo.x, hi.x, p.min.x, p.tileWorld, p.border, p.tilesX, x0, x1)) continue;
                if (!tileRange(lo.z, hi.z, p.min.z, p.tileWorld, p.border, p.tilesY, y0, y1)) continue;
                for (int ty = y0; ty <= y1; ++ty) {
                    for (int tx = x0; tx <= x1; ++tx) {
                        const std::size_t tile = std::size_t(ty) * std::size_t(p.tilesX) + std::size_t(tx);
                        if (pass == 0) {
                            ++start[tile + 1];
                        } else {
                            list[fill[tile]++] = std::uint32_t(item);
                        }
                    }
                }
            }
        }
    };
    bucket(
        triangles,
        [&](int t, Vec3& lo, Vec3& hi) {
            const Vec3& a = g.vertices[g.triangles[std::size_t(t) * 3]];
            const Vec3& b = g.vertices[g.triangles[std::size_t(t) * 3 + 1]];
            const Vec3& c = g.vertices[g.triangles[std::size_t(t) * 3 + 2]];
            lo = glm::min(a, glm::min(b, c));
            hi = glm::max(a, glm::max(b, c));
            return true;
        },
        p.triStart, p.triList);

    p.solidVertStart.clear();
    p.solidVerts.clear();
    for (const NavGeometry::Solid& solid : g.solids) {
        p.solidVertStart.push_back(std::uint32_t(p.solidVerts.size() / 3));
        for (const Vec2& v : solid.footprint) p.solidVerts.insert(p.solidVerts.end(), {v.x, solid.top, v.y});
    }
    p.solidVertStart.push_back(std::uint32_t(p.solidVerts.size() / 3));
    bucket(
        int(g.solids.size()),
        [&](int i, Vec3& lo, Vec3& hi) {
            const NavGeometry::Solid& solid = g.solids[std::size_t(i)];
            if (solid.footprint.empty()) return false;
            lo = hi = Vec3(solid.footprint.front().x, solid.top, solid.footprint.front().y);
            for (const Vec2& v : solid.footprint) {
                lo = glm::min(lo, Vec3(v.x, solid.top, v.y));
                hi = glm::max(hi, Vec3(v.x, solid.top, v.y));
            }
            lo.y = p.min.y;  // reaches all the way down
            return true;
        },
        p.solidStart, p.solidList);

    // Link ends snap to ground within this distance; the mesh keeps the agent radius from ledges,
    // so an end placed at the very edge is about that far from the nearest polygon.
    const float linkRadius = 2.0f * s.agentRadius;
    for (std::size_t i = 0; i < g.links.size(); ++i) {
        const NavGeometry::Link& link = g.links[i];
        p.linkVerts.insert(p.linkVerts.end(),
                           {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
        p.linkRadius.push_back(linkRadius);
        p.linkFlags.push_back(detail::areaFlags(kNavJumpArea));
        p.linkAreas.push_back(static_cast<unsigned char>(kNavJumpArea));
        p.linkDirs.push_back(link.biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
        p.linkIds.push_back(static_cast<unsigned int>(i));
    }
}

/// The world x (or z) of the line between tiles k - 1 and k: the same float for both of them.
float seamAt(float origin, float tileWorld, int k) {
    return origin + float(k) * tileWorld;
}

/// Puts the vertices on a tile's sides exactly on the lines it shares with its neighbours. Each
/// tile rounds its own vertices (its origin plus cells), so a shared edge can come out a float
/// step apart on the two sides: a point in that gap is inside neither polygon, and an agent whose
/// move ends there (walking along the seam, or across it at a slant) stays where it was, frame
/// after frame.
void closeSeams(unsigned char* data, int meshVerts, const float seamX[2], const float seamZ[2],
                float tolerance) {
    dtMeshHeader* header = reinterpret_cast<dtMeshHeader*>(data);
    auto snap = [&](float* v) {
        for (int side = 0; side < 2; ++side) {
            if (std::abs(v[0] - seamX[side]) <= tolerance) v[0] = seamX[side];
            if (std::abs(v[2] - seamZ[side]) <= tolerance) v[2] = seamZ[side];
        }
    };
    unsigned char* d = data + dtAlign4(int(sizeof(dtMeshHeader)));
    float* verts = reinterpret_cast<float*>(d);
    for (int i = 0; i < meshVerts; ++i) snap(&verts[i * 3]);  // the links' end points come after
    d += dtAlign4(int(sizeof(float)) * 3 * header->vertCount);
    d += dtAlign4(int(sizeof(dtPoly)) * header->polyCount);
    d += dtAlign4(int(sizeof(dtLink)) * header->maxLinkCount);
    d += dtAlign4(int(sizeof(dtPolyDetail)) * header->detailMeshCount);
    float* detailVerts = reinterpret_cast<float*>(d);
    for (int i = 0; i < header->detailVertCount; ++i) snap(&detailVerts[i * 3]);
}

void buildTile(BuildContext& ctx, const Plan& p, int tx, int ty, TileResult& out) {
    const NavGeometry& g = *p.geometry;
    const std::size_t tile = std::size_t(ty) * std::size_t(p.tilesX) + std::size_t(tx);
    if (p.triStart[tile] == p.triStart[tile + 1]) return;  // nothing here

    rcConfig cfg = p.base;
    cfg.bmin[0] = seamAt(p.min.x, p.tileWorld, tx) - p.border;
    cfg.bmin[1] = p.min.y;
    cfg.bmin[2] = seamAt(p.min.z, p.tileWorld, ty) - p.border;
    cfg.bmax[0] = seamAt(p.min.x, p.tileWorld, tx + 1) + p.border;
    cfg.bmax[1] = p.max.y;
    cfg.bmax[2] = seamAt(p.min.z, p.tileWorld, ty + 1) + p.border;

    auto fail = [&](const char* step) {
        std::string line = fmt::format("tile ({}, {}): {} failed", tx, ty, step);
        for (const std::string& e : ctx.errors) line += "; " + e;
        out.problems.push_back(std::move(line));
        out.data.clear();
        out.polygons = 0;
    };
    ctx.errors.clear();

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("heightfield");
    }
    // Nothing outside the bake's bounds is rasterised, so the mesh ends at them.
    const ClipRect clip{std::max(cfg.bmin[0], p.min.x), std::max(cfg.bmin[2], p.min.z),
                        std::min(cfg.bmax[0], p.max.x), std::min(cfg.bmax[2], p.max.z)};
    for (std::uint32_t i = p.triStart[tile]; i < p.triStart[tile + 1]; ++i) {
        const std::uint32_t t = p.triList[i];
        const Vec3& a = g.vertices[g.triangles[std::size_t(t) * 3]];
        const Vec3& b = g.vertices[g.triangles[std::size_t(t) * 3 + 1]];
        const Vec3& c = g.vertices[g.triangles[std::size_t(t) * 3 + 2]];
        const bool ok = g.ground[t]
                            ? rasterizeGround(ctx, *hf, clip, a, b, c, p.areas[t], cfg.walkableClimb)
                            : rasterizeClipped(ctx, *hf, clip, a, b, c, p.areas[t], cfg.walkableClimb);
        if (!ok) return fail("rasterisation");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return fail("compact heightfield");
    }
    hf.reset();
    // Solids: everything under a box's top inside its footprint, down to the bottom of the bake.
    // Half a voxel under the top keeps the top's own spans.
    for (std::uint32_t i = p.solidStart[tile]; i < p.solidStart[tile + 1]; ++i) {
        const std::uint32_t s = p.solidList[i];
        const float top = g.solids[s].top - 0.5f * cfg.ch;
        if (top <= chf->bmin[1]) continue;
        const std::uint32_t first = p.solidVertStart[s], count = p.solidVertStart[s + 1] - first;
        rcMarkConvexPolyArea(&ctx, &p.solidVerts[std::size_t(first) * 3], int(count), chf->bmin[1] - 1.0f,
                             top, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("regions");

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return fail("contours");
    }
    if (cset->nconts == 0) return;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return fail("detail mesh");
    }
    chf.reset();
    cset.reset();
    // Recast lifts the detail mesh one voxel above the surface it sampled; put it back on it.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;
    if (pmesh->npolys == 0) return;
    // Detour's limits, which its builder does not all check: 16-bit vertex indices, and polygon
    // indices that must fit the reference's polygon bits.
    if (pmesh->nverts >= 0xffff) {
        out.problems.push_back(
            fmt::format("tile ({}, {}): {} vertices, more than a tile can hold (use smaller tiles)", tx, ty,
                        pmesh->nverts));
        return;
    }
    if (pmesh->npolys > p.maxPolys) {
        out.problems.push_back(
            fmt::format("tile ({}, {}): {} polygons, more than the {} a tile can hold here", tx, ty,
                        pmesh->npolys, p.maxPolys));
        return;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = static_cast<unsigned char>(kNavWalkableArea);
        pmesh->flags[i] = detail::areaFlags(kNavWalkableArea);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    if (!p.linkIds.empty()) {
        params.offMeshConVerts = p.linkVerts.data();
        params.offMeshConRad = p.linkRadius.data();
        params.offMeshConFlags = p.linkFlags.data();
        params.offMeshConAreas = p.linkAreas.data();
        params.offMeshConDir = p.linkDirs.data();
        params.offMeshConUserID = p.linkIds.data();
        params.offMeshConCount = int(p.linkIds.size());
    }
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.walkableHeight = float(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = float(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = float(cfg.walkableClimb) * cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("Detour tile data");
    const float seamX[2] = {seamAt(p.min.x, p.tileWorld, tx), seamAt(p.min.x, p.tileWorld, tx + 1)};
    const float seamZ[2] = {seamAt(p.min.z, p.tileWorld, ty), seamAt(p.min.z, p.tileWorld, ty + 1)};
    closeSeams(data, pmesh->nverts, seamX, seamZ, 0.1f * cfg.cs);
    out.data.assign(data, data + size);
    dtFree(data);
    out.polygons = pmesh->npolys;
}

}  // namespace

void NavMeshBuilder::resolveBounds(const NavGeometry& geometry, const Vec3& boundsMin, const Vec3& boundsMax,
                                   Vec3& min, Vec3& max) {
    Vec3 gmin, gmax;
    geometry.bounds(gmin, gmax);
    if (boundsMin == Vec3(0.0f) && boundsMax == Vec3(0.0f)) {
        min = gmin;
        max = gmax;
        return;
    }
    min = boundsMin;
    max = boundsMax;
    if (!(max.y > min.y)) {
        min.y = gmin.y;
        max.y = gmax.y;
    }
}

bool NavMeshBuilder::bake(const NavGeometry& geometry, const NavMeshBuildSettings& s, const Vec3& min,
                          const Vec3& max, BakedNavMesh& out, std::string& error,
                          std::vector<std::string>& problems, int threads) {
    detail::installNavAssertHandlers();
    out = BakedNavMesh{};
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || s.tileSize < 8 || s.tileSize > 4096 ||
        !(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentMaxClimb >= 0.0f)) {
        error =
            "the build settings are out of range (cell sizes and agent height above 0, tiles of 8 to 4096 "
            "cells)";
        return false;
    }
    if (geometry.ground.size() != geometry.triangles.size() / 3) {
        error = "the geometry's ground flags do not match its triangles";
        return false;
    }
    if (geometry.empty()) {
        error = "no walkable geometry";
        return false;
    }
    if (!(max.x > min.x) || !(max.z > min.z)) {
        error = fmt::format("empty bounds ({}, {}, {}) to ({}, {}, {})", min.x, min.y, min.z, max.x, max.y,
                            max.z);
        return false;
    }

    Plan p;
    p.geometry = &geometry;
    p.min = min;
    p.max = max;
    // Heights are 13-bit voxel counts: a taller range would wrap.
    const float tallest = float(RC_SPAN_MAX_HEIGHT - 1) * s.cellHeight;
    if (p.max.y - p.min.y > tallest) {
        problems.push_back(
            fmt::format("the bounds are {} m tall; baking only the lowest {} m", p.max.y - p.min.y, tallest));
        p.max.y = p.min.y + tallest;
    }
    if (!(p.max.y > p.min.y)) p.max.y = p.min.y + s.cellHeight;

    rcConfig& cfg = p.base;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    constexpr float kSnap = 1e-4f;  // 0.9 / 0.1 must give 9 voxels, not 8.99...
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch - kSnap)));
    cfg.walkableClimb = std::max(0, int(std::floor(s.agentMaxClimb / cfg.ch + kSnap)));
    cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cfg.cs - kSnap)));
    cfg.maxEdgeLen = std::max(0, int(s.maxEdgeLength / cfg.cs));
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = std::max(0, int(s.minRegionArea / (cfg.cs * cfg.cs)));
    cfg.mergeRegionArea = std::max(0, int(s.mergeRegionArea / (cfg.cs * cfg.cs)));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;  // voxels outside the tile that its edges depend on
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * cfg.cs ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;

    p.tileWorld = float(cfg.tileSize) * cfg.cs;
    p.border = float(cfg.borderSize) * cfg.cs;
    p.tilesX = std::max(1, int(std::ceil((max.x - min.x) / p.tileWorld)));
    p.tilesY = std::max(1, int(std::ceil((max.z - min.z) / p.tileWorld)));
    const long long tileCount = (long long)p.tilesX * p.tilesY;
    const int tileBits = tileCount > 1 ? int(std::ceil(std::log2(double(tileCount)))) : 0;
    const int polyBits = kRefBits - tileBits;
    if (polyBits < 6) {
        error = fmt::format("{} x {} tiles leave too few polygon bits in a reference; use larger tiles",
                            p.tilesX, p.tilesY);
        return false;
    }
    p.maxPolys = 1 << polyBits;
    prepare(geometry, s, p);

    std::vector<TileResult> results(static_cast<std::size_t>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        BuildContext ctx;
        for (int i = next.fetch_add(1); i < int(tileCount); i = next.fetch_add(1)) {
            buildTile(ctx, p, i % p.tilesX, i / p.tilesX, results[std::size_t(i)]);
        }
    };
    int workers = threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    workers = int(std::min<long long>(workers, tileCount));
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(workers - 1));
    for (int i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    out.origin[0] = min.x;
    out.origin[1] = min.y;
    out.origin[2] = min.z;
    out.tileWidth = p.tileWorld;
    out.tileHeight = p.tileWorld;
    out.maxTiles = int(tileCount);
    out.maxPolys = p.maxPolys;
    // Row by row, whatever order the threads finished in: the mesh's references depend on it.
    for (int i = 0; i < int(tileCount); ++i) {
        TileResult& r = results[std::size_t(i)];
        for (std::string& line : r.problems) problems.push_back(std::move(line));
        if (r.data.empty()) continue;
        out.tiles.push_back({i % p.tilesX, i / p.tilesX, std::move(r.data)});
        out.polygonCount += r.polygons;
    }
    if (out.tiles.empty()) {
        error = "no walkable surface inside the bounds";
        return false;
    }
    return true;
}

}  // namespace kestrel::engine
