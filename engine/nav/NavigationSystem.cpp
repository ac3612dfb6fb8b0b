/*
 * Turns scene geometry into a Detour mesh and answers position, ray, random point and path queries
 * on it. A bake comes from a job started by prepare on a worker thread, from the cache, or from a
 * build on the spot; install then creates the mesh, its query and the crowd together, and dropMesh
 * takes them down together. Queries first snap their input to a polygon with locate, then run
 * Detour with a filter made from the area mask. Ray and path queries write to scratch buffers held
 * in Impl, so they must not overlap on several threads, even though they are const. The NavMesh
 * functions at the end forward here and give a "no mesh" answer when no system exists.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/core/Core.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystemImpl.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <mutex>

namespace kestrel::engine {

using detail::fromDt;
using detail::toDt;

// ---------------------------------------------------------------------------------------------
// Library hooks

namespace {

// A function-local static is built on first use, and C++ makes that safe even when two workers get
// here together.
std::mutex& assertMutex() {
    static std::mutex m;
    return m;
}

// Logs and returns, so Recast or Detour carries on after the failed check instead of aborting the
// process.
void onNavAssert(const char* expression, const char* file, int line) {
    // Bake workers can fail at once: one line at a time.
    std::lock_guard lock(assertMutex());
    Log::error("Recast/Detour check failed: {} ({}:{})", expression ? expression : "?", file ? file : "?",
               line);
}

/// The engine's random generator in [0, 1), for Detour's random point queries.
float engineRandom() {
    // Without a Core the fallback is 0, which still lies in the half-open range Detour expects.
    return Core::exists() ? Core::current().random().valueBelowOne() : 0.0f;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The handlers are process-wide, so they are set once however many systems are constructed.
void detail::installNavAssertHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        rcAssertFailSetCustom(&onNavAssert);
        dtAssertFailSetCustom(&onNavAssert);
    });
}

// Empties the vectors but keeps their capacity, so a route can be planned again without new
// allocations. next starts at 1 because corner 0 is the route's own start.
void detail::NavRoute::clear() {
    polys.clear();
    corners.clear();
    flags.clear();
    cornerRefs.clear();
    cornerPoly.clear();
    toEnd.clear();
    endOnSurface = Vec3(0.0f);
    partial = false;
    at = 0;
    next = 1;
    goal = -1;
    goalPoly = 0;
}

// The five per-corner arrays run in parallel, hence one shared count for them; polys has its own
// length.
void detail::NavRoute::reserve(std::size_t polyCount, std::size_t cornerCount) {
    polys.reserve(polyCount);
    corners.reserve(cornerCount);
    flags.reserve(cornerCount);
    cornerRefs.reserve(cornerCount);
    cornerPoly.reserve(cornerCount);
    toEnd.reserve(cornerCount);
}

// ---------------------------------------------------------------------------------------------
// Construction and the mesh

NavigationSystem::Impl::Impl() {
    // Sized once, because Detour is handed raw pointers into these buffers along with their
    // limits. A corner takes three floats, so index i starts at i * 3.
    polyScratch.resize(kMaxRoutePolys);
    cornerScratch.resize(std::size_t(kMaxCorners) * 3);
    flagScratch.resize(kMaxCorners);
    refScratch.resize(kMaxCorners);
    corridorScratch.reserve(256);
}

NavigationSystem& NavigationSystem::current() {
    return subsystem<NavigationSystem>();
}

NavigationSystem::NavigationSystem(std::filesystem::path cacheDir) : impl_(std::make_unique<Impl>()) {
    // Set before this system bakes or installs anything, so failed checks in that work reach the
    // log.
    detail::installNavAssertHandlers();
    impl_->cacheDir = std::move(cacheDir);
}

// Clears the back pointers first, so that no agent is left pointing at a destroyed system, then
// releases the mesh while the slots still exist.
NavigationSystem::~NavigationSystem() {
    // Agents still registered (an engine torn down with objects in it) forget their slots.
    for (detail::AgentSlot& s : impl_->slots) {
        if (s.agent) {
            s.agent->system_ = nullptr;
            s.agent->slot_ = -1;
        }
    }
    impl_->dropMesh();
}

namespace {

// Loads the mesh from the cache or bakes it, on a worker thread: touches no engine state and
// logs nothing (the main thread logs what it says).
NavigationSystem::Impl::Prepared loadOrBake(const NavGeometry& geometry, NavMeshBuildSettings settings,
                                            Vec3 boundsMin, Vec3 boundsMax,
                                            const std::filesystem::path& cacheDir, double gatherMs) {
    // The result carries everything the main thread needs: the mesh, the timings, the error and
    // the warnings. A cache hit returns early with ok set; any other outcome falls through to a
    // bake.
    NavigationSystem::Impl::Prepared out;
    Vec3 min, max;
    NavMeshBuilder::resolveBounds(geometry, boundsMin, boundsMax, min, max);
    // The key is computed from the resolved bounds, so it describes the volume really baked even
    // when the surface left its bounds at zero.
    out.info.key = NavMeshCache::key(geometry, settings, min, max);
    out.info.gatherMs = gatherMs;
    std::filesystem::path file;
    if (!cacheDir.empty()) {
        file = NavMeshCache::fileFor(cacheDir, out.info.key);
        const auto loadStart = std::chrono::steady_clock::now();
        std::string why;
        if (NavMeshCache::load(file, out.info.key, out.mesh, why) == NavMeshCache::Load::Loaded) {
            out.ok = true;
            out.info.fromCache = true;
            out.info.loadMs = msSince(loadStart);
            return out;
        }
        // A load that gives no reason, such as a file that does not exist yet, passes without a
        // warning.
        if (!why.empty())
            out.warnings.push_back("cache file " + file.string() + " is unusable (" + why +
                                   "); baking again");
    }
    const auto bakeStart = std::chrono::steady_clock::now();
    std::vector<std::string> problems;
    out.ok = NavMeshBuilder::bake(geometry, settings, min, max, out.mesh, out.error, problems);
    out.info.bakeMs = msSince(bakeStart);
    for (std::string& line : problems) out.warnings.push_back(std::move(line));
    // A failed save only adds a warning; the mesh just baked is still returned as good.
    if (out.ok && !file.empty()) {
        std::string why;
        if (!NavMeshCache::save(file, out.info.key, out.mesh, why))
            out.warnings.push_back("cache not written: " + why);
    }
    return out;
}

}  // namespace

// Starts the bake of a scene's first active surface in the background and returns a poll that
// turns true when waiting is over. An empty function means there is no such surface. The result is
// not installed here: bake collects it when called for the same surface.
std::function<bool()> NavigationSystem::prepare(Scene& scene) {
    Impl& m = *impl_;
    // Destroying a future made by std::async waits for its task, so a job still running is
    // finished here before the next one starts.
    m.prepared.reset();
    std::vector<GameObject*> roots = scene.rootObjects();
    std::vector<NavMeshSurface*> surfaces;
    for (GameObject* root : roots) root->getComponentsInChildren<NavMeshSurface>(surfaces, true);
    const NavMeshSurface* surface = nullptr;
    for (const NavMeshSurface* s : surfaces) {
        bool on = true;
        // A surface counts only if its object and every ancestor are active; one inactive parent
        // rules it out and the search moves on.
        for (const Transform* t = &s->gameObject().transform(); t && on; t = t->parent())
            on = t->gameObject().activeSelf();
        if (on) {
            surface = s;
            break;
        }
    }
    if (!surface) return nullptr;
    // What the bake at wake-up would read: this scene, then the objects that outlive scenes.
    for (GameObject* root : Core::current().persistentScene().rootObjects()) roots.push_back(root);
    const auto start = std::chrono::steady_clock::now();
    // Gathered on the calling thread, because this reads scene objects. The worker then gets the
    // geometry by move and copies of the settings, bounds and cache path, so later scene changes
    // cannot race with it.
    NavGeometry geometry = NavGeometry::gatherFrom(surface->layerMask, roots);
    const double gatherMs = msSince(start);
    auto job = std::make_unique<Impl::PreparedBake>();
    job->surface = surface;
    job->result = std::async(std::launch::async, loadOrBake, std::move(geometry), surface->settings,
                             surface->boundsMin, surface->boundsMax, m.cacheDir, gatherMs);
    Impl::PreparedBake* watched = job.get();
    m.prepared = std::move(job);
    // The pointer is compared with the current job before it is followed, so a poll that outlives
    // its job does not touch freed memory. It does use this, so it must not be called after the
    // system is destroyed.
    return [this, watched] {
        const Impl& mm = *impl_;
        // Dropped (a newer preparation, or the engine going): nothing to wait for.
        if (!mm.prepared || mm.prepared.get() != watched) return true;
        return watched->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
}

// Replaces the current mesh with one for this surface, either from the job prepare started or by
// doing the whole work now. On every false return no mesh is left, not even the previous one,
// while info still holds the key and timings of the attempt.
bool NavigationSystem::bake(const NavMeshSurface& surface) {
    Impl& m = *impl_;
    if (m.prepared && m.prepared->surface == &surface) {
        // Moving the job out uses it up, so a later rebake of the same surface takes the other
        // path and gathers the scene again.
        std::unique_ptr<Impl::PreparedBake> job = std::move(m.prepared);
        // Waits if the worker has not finished, so calling bake before the poll turned true is
        // allowed and merely blocks. The worker's warnings are logged here, on the calling thread.
        Impl::Prepared done = job->result.get();
        const std::string& who = surface.gameObject().name();
        for (const std::string& line : done.warnings) Log::warning("Navigation bake for '{}': {}", who, line);
        if (!done.ok) {
            Log::warning("Navigation bake for '{}' made no mesh: {}", who, done.error);
            m.dropMesh();
            m.info = done.info;
            return false;
        }
        const auto installStart = std::chrono::steady_clock::now();
        if (!install(std::move(done.mesh), &surface)) {
            m.info = done.info;
            return false;
        }
        // Installing is added to the load time on this path, even for a fresh bake: a cache read
        // of 12 ms and an install of 3 ms give 15.
        done.info.loadMs += msSince(installStart);
        done.info.tiles = m.tiles;
        done.info.polygons = m.polygons;
        m.info = done.info;
        Log::info("Navigation mesh for '{}': {} tiles, {} polygons, {} in the background", who, m.tiles,
                  m.polygons, done.info.fromCache ? "loaded" : "baked");
        return true;
    }
    m.prepared.reset();  // for a surface that never woke
    const auto start = std::chrono::steady_clock::now();
    NavGeometry geometry = NavGeometry::gather(surface.layerMask);
    Vec3 min, max;
    NavMeshBuilder::resolveBounds(geometry, surface.boundsMin, surface.boundsMax, min, max);
    NavBakeInfo info;
    info.key = NavMeshCache::key(geometry, surface.settings, min, max);
    info.gatherMs = msSince(start);
    const std::string& who = surface.gameObject().name();

    std::filesystem::path file;
    if (!m.cacheDir.empty()) {
        file = NavMeshCache::fileFor(m.cacheDir, info.key);
        const auto loadStart = std::chrono::steady_clock::now();
        BakedNavMesh cached;
        std::string why;
        NavMeshCache::Load result = NavMeshCache::load(file, info.key, cached, why);
        if (result == NavMeshCache::Load::Loaded) {
            // A file can pass the cache's own checks and still be refused by Detour. It is then
            // treated as damaged, so control falls through to a bake whose save writes to the same
            // path.
            if (install(std::move(cached), &surface)) {
                info.fromCache = true;
                info.loadMs = msSince(loadStart);
                info.tiles = m.tiles;
                info.polygons = m.polygons;
                m.info = info;
                Log::info("Navigation mesh for '{}': {} tiles, {} polygons, loaded from {} in {:.0f} ms", who,
                          m.tiles, m.polygons, file.string(), info.gatherMs + info.loadMs);
                return true;
            }
            why = "Detour refused its tiles";
            result = NavMeshCache::Load::Damaged;
        }
        // Missing is the normal first run and gets no message.
        if (result == NavMeshCache::Load::Damaged) {
            Log::warning("Navigation cache file {} is unusable ({}); baking again", file.string(), why);
        }
    }

    const auto bakeStart = std::chrono::steady_clock::now();
    BakedNavMesh baked;
    std::string error;
    std::vector<std::string> problems;
    const bool ok = NavMeshBuilder::bake(geometry, surface.settings, min, max, baked, error, problems);
    info.bakeMs = msSince(bakeStart);
    for (const std::string& line : problems) Log::warning("Navigation bake for '{}': {}", who, line);
    if (!ok) {
        Log::warning("Navigation bake for '{}' made no mesh: {}", who, error);
        m.dropMesh();
        m.info = info;
        return false;
    }
    // Saved before install, which moves the tiles out of baked.
    if (!file.empty()) {
        std::string why;
        // The save is tried after every bake, but only the first failure is logged, so a directory
        // that cannot be written does not fill the log.
        if (!NavMeshCache::save(file, info.key, baked, why) && !m.cacheWarned) {
            m.cacheWarned = true;
            Log::warning("Navigation cache not written: {}", why);
        }
    }
    if (!install(std::move(baked), &surface)) {
        m.info = info;
        return false;
    }
    info.tiles = m.tiles;
    info.polygons = m.polygons;
    m.info = info;
    Log::info("Navigation mesh for '{}': {} tiles, {} polygons, baked in {:.0f} ms", who, m.tiles, m.polygons,
              info.gatherMs + info.bakeMs);
    return true;
}

// Builds the mesh, query and crowd in local owners and hands them to Impl only once all of them
// work. The old mesh is dropped first, so a failure leaves none rather than a stale one. The
// locals are declared mesh first, so an early return destroys the crowd and the query before the
// mesh they point to.
bool NavigationSystem::install(BakedNavMesh baked, const NavMeshSurface* owner) {
    Impl& m = *impl_;
    m.dropMesh();
    std::unique_ptr<dtNavMesh, detail::NavMeshDeleter> mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    std::memcpy(params.orig, baked.origin, sizeof(params.orig));
    params.tileWidth = baked.tileWidth;
    params.tileHeight = baked.tileHeight;
    params.maxTiles = baked.maxTiles;
    params.maxPolys = baked.maxPolys;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::error("Navigation: Detour refused a mesh of {} tiles of {} polygons", baked.maxTiles,
                   baked.maxPolys);
        return false;
    }
    int polygons = 0, tiles = 0;
    for (const NavMeshTile& tile : baked.tiles) {
        // Detour owns (and later frees) what it is given, with its own allocator.
        auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.data.size()), DT_ALLOC_PERM));
        if (!data) return false;
        std::memcpy(data, tile.data.data(), tile.data.size());
        dtTileRef ref = 0;
        if (dtStatusFailed(mesh->addTile(data, int(tile.data.size()), DT_TILE_FREE_DATA, 0, &ref))) {
            // Ownership passes only when addTile succeeds, so a refused buffer is freed here.
            // Tiles added earlier go with the local mesh.
            dtFree(data);
            Log::error("Navigation: Detour refused tile ({}, {})", tile.x, tile.y);
            return false;
        }
        polygons += mesh->getTileByRef(ref)->header->polyCount;
        ++tiles;
    }
    std::unique_ptr<dtNavMeshQuery, detail::NavQueryDeleter> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, detail::CrowdDeleter> crowd(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), Impl::kMaxNodes)) || !crowd ||
        !crowd->init(kMaxAgents, 1.0f, mesh.get())) {
        Log::error("Navigation: cannot set up the mesh queries or the crowd");
        return false;
    }
    // The crowd steers along corridors this system plans; links are crossed outside it.
    dtQueryFilter* filter = crowd->getEditableFilter(0);
    // The mask keeps all 16 flag bits but the jump area's: if that flag were 0x4, the result would
    // be 0xfffb.
    filter->setIncludeFlags(
        static_cast<unsigned short>(0xffffu & ~unsigned(detail::areaFlags(kNavJumpArea))));
    filter->setExcludeFlags(0);
    // Starts from a copy of the crowd's own set 0, so the fields not assigned below keep Detour's
    // defaults.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoid);

    m.mesh = std::move(mesh);
    m.query = std::move(query);
    m.crowd = std::move(crowd);
    // The owner is kept as an id, so drop can compare it without following a pointer to a surface
    // that may be gone.
    m.owner = owner ? owner->id() : ObjectId{};
    m.tiles = tiles;
    m.polygons = polygons;
    return true;
}

// Only the surface that made the current mesh can drop it. If surface B has replaced A's mesh,
// destroying A leaves B's in place.
void NavigationSystem::drop(const NavMeshSurface& owner) {
    if (impl_->mesh && impl_->owner == owner.id()) impl_->dropMesh();
}

void NavigationSystem::clear() {
    impl_->dropMesh();
}

// Agents stay registered but lose their route and crowd place, so a later mesh has to take them in
// again. info is left alone, which keeps lastBake readable after the mesh is gone.
void NavigationSystem::Impl::dropMesh() {
    for (detail::AgentSlot& s : slots) {
        if (!s.agent) continue;
        // Runs while the crowd and the mesh still exist, before the resets below.
        forget(s);
        s.mode = detail::AgentMode::Off;
        s.crowd = -1;
        s.warned = false;
    }
    queue.clear();
    queueHead = 0;
    // The crowd and the query hold plain pointers to the mesh, so they are released before it.
    crowd.reset();
    query.reset();
    mesh.reset();
    owner = {};
    tiles = polygons = 0;
}

bool NavigationSystem::hasMesh() const {
    return impl_->mesh != nullptr;
}
const NavBakeInfo& NavigationSystem::lastBake() const {
    return impl_->info;
}
int NavigationSystem::tileCount() const {
    return impl_->tiles;
}
int NavigationSystem::polygonCount() const {
    return impl_->polygons;
}

// Chains the hash through the tiles in slot order, each result seeding the next, so both content
// and placement count. The bytes are the live ones, in which Detour has filled in the links
// between polygons. Without a mesh the digest is 0.
std::uint64_t NavigationSystem::meshDigest() const {
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return 0;
    std::uint64_t h = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        const dtTileRef ref = mesh->getTileRef(tile);
        h = NavMeshCache::hash(&ref, sizeof(ref), h);
        h = NavMeshCache::hash(tile->data, std::size_t(tile->dataSize), h);
    }
    return h;
}

// ---------------------------------------------------------------------------------------------
// Queries

dtQueryFilter NavigationSystem::Impl::filterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(detail::maskFlags(areaMask));
    filter.setExcludeFlags(0);
    return filter;
}

namespace {

/// Keeps the polygon whose closest point is nearest in 3D (Detour's own nearest-polygon search
/// counts any polygon under the point within climb height as distance 0).
struct NearestQuery final : dtPolyQuery {
    const dtNavMeshQuery* query = nullptr;
    float point[3] = {0, 0, 0};
    // Starts at the largest float so that any candidate beats it. The comparison below is strict,
    // so among equal distances the first polygon seen stays.
    float bestSq = std::numeric_limits<float>::max();
    dtPolyRef best = 0;
    float bestPoint[3] = {0, 0, 0};

    // Detour may deliver the polygons of one search in several batches, so the best result lives
    // in the members and is not reset here.
    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query->closestPointOnPoly(refs[i], point, closest, &over))) continue;
            const float dx = closest[0] - point[0], dy = closest[1] - point[1], dz = closest[2] - point[2];
            const float d = dx * dx + dy * dy + dz * dz;
            if (d < bestSq) {
                bestSq = d;
                best = refs[i];
                std::memcpy(bestPoint, closest, sizeof(closest));
            }
        }
    }
};

}  // namespace

// Finds the polygon nearest to p among those whose bounds touch a box around it. The box limits
// the candidates, not the answer: the point returned can lie farther away than radius, so callers
// with a strict limit must measure it themselves. On failure ref is 0 and onMesh is untouched.
bool NavigationSystem::Impl::locate(const Vec3& p, float radius, float height, const dtQueryFilter& filter,
                                    dtPolyRef& ref, Vec3& onMesh) const {
    ref = 0;
    // A NaN or infinite coordinate is refused before it can reach Detour's tile arithmetic.
    if (!query || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    NearestQuery nearest;
    nearest.query = query.get();
    toDt(p, nearest.point);
    const float extents[3] = {radius, height, radius};
    query->queryPolygons(nearest.point, extents, &filter, &nearest);
    if (!nearest.best) return false;
    ref = nearest.best;
    onMesh = fromDt(nearest.bestPoint);
    return true;
}

// Tries the detail surface first, which works when p is above or below the polygon. Otherwise it
// takes the height of the nearest point on the polygon, and if that fails too, p's own height
// comes back unchanged.
float NavigationSystem::Impl::surfaceHeight(dtPolyRef ref, const Vec3& p) const {
    float pos[3], h = p.y;
    toDt(p, pos);
    if (dtStatusSucceed(query->getPolyHeight(ref, pos, &h))) return h;
    float closest[3];
    if (dtStatusSucceed(query->closestPointOnPoly(ref, pos, closest, nullptr))) return closest[1];
    return p.y;
}

bool NavigationSystem::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance,
                                      int areaMask) const {
    hit = NavMeshHit{};
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (!impl_->query || !(maxDistance >= 0.0f)) return false;
    const dtQueryFilter filter = Impl::filterFor(areaMask);
    dtPolyRef ref;
    Vec3 p;
    // The cap limits the search box only, so an infinite maxDistance still gives Detour finite
    // extents.
    const float reach = std::min(maxDistance, 10000.0f);
    if (!impl_->locate(source, reach, reach, filter, ref, p)) return false;
    const float d = glm::length(p - source);
    // The search box reaches beyond the sphere: with maxDistance 2 its corner is about 3.46 away,
    // so the true distance decides.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.normal = math::kUp;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Traces along the mesh and returns true when something blocks the way, the same value as hit.hit.
// No mesh, a start with no polygon near it and a failed trace also count as blocked. Only the
// horizontal direction matters to the trace; the heights are worked out at the end.
bool NavigationSystem::raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask) const {
    const Impl& m = *impl_;
    hit = NavMeshHit{};
    hit.position = source;
    hit.hit = true;  // until the trace says otherwise
    if (!m.query) return true;
    const dtQueryFilter filter = Impl::filterFor(areaMask);
    dtPolyRef startRef;
    Vec3 start;
    if (!m.locate(source, Impl::kNearRadius, Impl::kNearHeight, filter, startRef, start)) return true;
    hit.position = start;
    const Vec2 flat(target.x - start.x, target.z - start.z);
    // With under a tenth of a millimetre of horizontal travel there is no direction to normalize,
    // so the ray counts as clear and ends at the snapped start.
    if (glm::length(flat) < 1e-4f) {
        hit.hit = false;
        return false;
    }
    float from[3], to[3], closest[3];
    bool over = false;
    toDt(start, from);
    toDt(target, to);
    // A start snapped onto a polygon's edge can read as outside it: pull it a hair inside.
    if (dtStatusSucceed(m.query->closestPointOnPoly(startRef, from, closest, &over)) && !over) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusSucceed(m.mesh->getTileAndPolyByRef(startRef, &tile, &poly))) {
            float centre[3] = {0, 0, 0};
            for (int i = 0; i < poly->vertCount; ++i)
                dtVadd(centre, centre, &tile->verts[poly->verts[i] * 3]);
            dtVscale(centre, centre, 1.0f / float(poly->vertCount));
            float towards[3];
            dtVsub(towards, centre, from);
            const float len = std::sqrt(towards[0] * towards[0] + towards[2] * towards[2]);
            // Moves one millimetre towards the polygon's centre, or right onto it when it is
            // nearer. With the centre 2 m away the factor is 0.0005; at 0.4 mm it is 1.
            if (len > 1e-6f) dtVmad(from, from, towards, std::min(0.001f, len) / len);
        }
    }
    // Detour stops with no wall (a zero normal) when the ray leaves a polygon exactly through a
    // corner into one it only touches there, as on a diagonal through the corner of four tiles:
    // step a millimetre past that point and trace on.
    const Vec3 along = glm::normalize(Vec3(flat.x, 0.0f, flat.y));
    dtPolyRef ref = startRef;
    dtPolyRef last = 0;
    Vec3 end = target;
    for (int attempt = 0;; ++attempt) {
        dtRaycastHit rh{};
        rh.path = m.polyScratch.data();
        rh.maxPath = int(m.polyScratch.size());
        const dtStatus status = m.query->raycast(ref, from, to, &filter, 0, &rh, 0);
        if (dtStatusFailed(status)) return true;
        // The last polygon is trusted only if the whole path fitted the buffer. Otherwise last is
        // 0 and the end's height is found by a new search below.
        last = rh.pathCount > 0 && !(status & DT_BUFFER_TOO_SMALL) ? rh.path[rh.pathCount - 1] : 0;
        // Detour reports FLT_MAX when the ray reached its end without meeting a wall.
        if (rh.t == FLT_MAX) {
            end = target;
            hit.hit = false;
            break;
        }
        const Vec3 segmentStart = fromDt(from);
        // t is a fraction of this segment, not of the whole ray, because a retry starts further
        // along. From x = 2 towards x = 10, a t of 0.25 gives x = 4.
        end = segmentStart + (target - segmentStart) * rh.t;
        hit.normal = fromDt(rh.hitNormal);
        // A real wall has a normal of length 1 and the corner case one of 0, so a threshold
        // halfway tells them apart.
        if (glm::length(hit.normal) > 0.5f) break;
        const Vec3 past = end + along * 0.001f;
        dtPolyRef nextRef;
        Vec3 onMesh;
        // Goes on only if the target still lies ahead and there is mesh within 1.5 mm of the
        // stepped point. Otherwise, or after the fifth trace, the spot is reported as a wall
        // facing back along the ray.
        if (attempt == 4 || glm::dot(target - past, along) <= 0.0f ||
            !m.locate(past, 0.002f, Impl::kNearHeight, filter, nextRef, onMesh) ||
            math::horizontalDistance(onMesh, past) > 0.0015f) {
            hit.normal = -along;
            break;
        }
        ref = nextRef;
        toDt(Vec3(past.x, onMesh.y, past.z), from);
    }
    // The end was found on a straight line between two heights, which can run above or below the
    // ground, so its height is taken from the surface.
    if (last) {
        end.y = m.surfaceHeight(last, end);
    } else {
        dtPolyRef r;
        Vec3 p;
        if (m.locate(end, 0.1f, Impl::kNearHeight, filter, r, p)) end.y = p.y;
    }
    hit.position = end;
    hit.distance = glm::length(end - start);
    return hit.hit;
}

// Picks a point on the mesh within radius of the centre, measured horizontally from where the
// centre snaps to, not from the position passed in. out is written only on success.
bool NavigationSystem::randomPointInRadius(const Vec3& centre, float radius, Vec3& out) const {
    const Impl& m = *impl_;
    if (!m.query || !(radius >= 0.0f)) return false;
    const dtQueryFilter filter = Impl::filterFor(kNavAllAreas);
    dtPolyRef ref;
    Vec3 c;
    if (!m.locate(centre, Impl::kFarRadius, Impl::kFarHeight, filter, ref, c)) return false;
    float cpos[3], pt[3];
    toDt(c, cpos);
    dtPolyRef picked = 0;
    // Detour picks a polygon that reaches into the circle, then a point anywhere in it: retry a
    // few times for one inside, then pull the last one in.
    constexpr int kTries = 8;
    for (int i = 0; i < kTries; ++i) {
        if (dtStatusFailed(m.query->findRandomPointAroundCircle(ref, cpos, radius, &filter, &engineRandom,
                                                                &picked, pt)) ||
            !picked) {
            return false;
        }
        if (math::horizontalDistance(fromDt(pt), c) <= radius) {
            out = fromDt(pt);
            return true;
        }
    }
    float inside[3];
    // The last polygon picked is still usable, as part of it lies in the circle. Its point nearest
    // the centre becomes the inner end of the search below.
    if (dtStatusFailed(m.query->closestPointOnPoly(picked, cpos, inside, nullptr))) return false;
    // The polygon is convex and meets the circle at `inside`: walk from there towards the point
    // picked until the circle's edge.
    Vec3 a = fromDt(inside), b = fromDt(pt);
    // Each pass halves the stretch between a, kept inside the circle, and b, outside it. Twenty
    // passes divide it by about a million, so 10 m shrinks to a hundredth of a millimetre. Taking
    // a keeps the result inside.
    for (int i = 0; i < 20; ++i) {
        const Vec3 mid = (a + b) * 0.5f;
        if (math::horizontalDistance(mid, c) <= radius) {
            a = mid;
        } else {
            b = mid;
        }
    }
    // The halving ran along a straight line, so the height is read from the polygon's surface
    // again.
    a.y = m.surfaceHeight(picked, a);
    out = a;
    return true;
}

// Plans in two stages: findPath gives the polygons to cross, and findStraightPath pulls a line
// through them to get the corners. The rest fills the route's parallel arrays. The route is
// cleared first, so after a failure it holds no old path.
bool NavigationSystem::Impl::plan(dtPolyRef startRef, const Vec3& start, dtPolyRef endRef, const Vec3& end,
                                  const dtQueryFilter& filter, detail::NavRoute& route) const {
    route.clear();
    float from[3], to[3];
    toDt(start, from);
    toDt(end, to);
    int count = 0;
    const dtStatus status = query->findPath(startRef, endRef, from, to, &filter, polyScratch.data(), &count,
                                            int(polyScratch.size()));
    if (dtStatusFailed(status) || count == 0) return false;
    // Detour still succeeds when the end cannot be reached or the buffer fills up, returning a
    // path that stops short. Comparing the last polygon with the goal catches both, and the end is
    // then moved to the nearest point on that last polygon.
    route.partial = polyScratch[std::size_t(count - 1)] != endRef;
    if (route.partial) {
        float closest[3];
        if (dtStatusSucceed(
                query->closestPointOnPoly(polyScratch[std::size_t(count - 1)], to, closest, nullptr))) {
            dtVcopy(to, closest);
        }
    }
    int corners = 0;
    if (dtStatusFailed(query->findStraightPath(from, to, polyScratch.data(), count, cornerScratch.data(),
                                               flagScratch.data(), refScratch.data(), &corners, kMaxCorners,
                                               0)) ||
        corners == 0) {
        return false;
    }
    // Detour skips the first portal when the start lies on it: from right on a link's start (where
    // a link from the other way leaves an agent) the route would lose the link's corner, or fold
    // it into the start, and the agent would be sent walking to the far end instead of jumping.
    // The link's corner goes back in, at the start.
    const dtMeshTile* linkTile = nullptr;
    const dtPoly* linkPoly = nullptr;
    if (count > 1 && dtStatusSucceed(mesh->getTileAndPolyByRef(polyScratch[1], &linkTile, &linkPoly)) &&
        linkPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
        // Merged means the start corner itself carries the link flag; missing means the second
        // corner does not carry it.
        const bool merged = (flagScratch[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
        const bool missing = corners < 2 || !(flagScratch[1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION);
        // Needs a free slot, as the arrays are about to grow by one entry.
        if ((merged || missing) && corners < kMaxCorners) {
            const std::size_t n = std::size_t(corners);
            // Shifts everything up by one and leaves entry 0 in place, so the start's position
            // appears twice. Start A and end B become A, A, B, flagged start, link, end. The copy
            // runs backwards because source and destination overlap.
            std::copy_backward(cornerScratch.begin(), cornerScratch.begin() + std::ptrdiff_t(n * 3),
                               cornerScratch.begin() + std::ptrdiff_t(n * 3 + 3));
            std::copy_backward(flagScratch.begin(), flagScratch.begin() + std::ptrdiff_t(n),
                               flagScratch.begin() + std::ptrdiff_t(n + 1));
            std::copy_backward(refScratch.begin(), refScratch.begin() + std::ptrdiff_t(n),
                               refScratch.begin() + std::ptrdiff_t(n + 1));
            flagScratch[0] = DT_STRAIGHTPATH_START;
            refScratch[0] = polyScratch[0];
            flagScratch[1] = DT_STRAIGHTPATH_OFFMESH_CONNECTION;
            refScratch[1] = polyScratch[1];
            ++corners;
        }
    }
    route.polys.assign(polyScratch.begin(), polyScratch.begin() + count);
    route.corners.resize(std::size_t(corners));
    route.flags.assign(flagScratch.begin(), flagScratch.begin() + corners);
    route.cornerRefs.assign(refScratch.begin(), refScratch.begin() + corners);
    route.cornerPoly.resize(std::size_t(corners));
    route.toEnd.resize(std::size_t(corners));
    // Index of the last polygon matched. The search for each corner resumes there, so the path is
    // walked once in total rather than once per corner.
    int k = 0;
    for (int i = 0; i < corners; ++i) {
        route.corners[std::size_t(i)] = fromDt(&cornerScratch[std::size_t(i) * 3]);
        if (i == 0) {
            route.cornerPoly[0] = 0;
            continue;
        }
        // The end corner is matched by its flag, since Detour gives it no polygon reference.
        if (route.flags[std::size_t(i)] & DT_STRAIGHTPATH_END) {
            route.cornerPoly[std::size_t(i)] = count - 1;
            continue;
        }
        // Polygons never repeat along a path, and corners follow it in order.
        const dtPolyRef r = route.cornerRefs[std::size_t(i)];
        for (int j = k; j < count; ++j) {
            if (route.polys[std::size_t(j)] == r) {
                k = j;
                break;
            }
        }
        route.cornerPoly[std::size_t(i)] = k;
    }
    // Corners at polygon vertices and link ends lie on the detail surface, but the end is clamped
    // onto its polygon at the polygon's own height, which on a slope or a tile's edge can be
    // metres above or below the ground the agent stands on there.
    route.endOnSurface = onSurface(route.polys.back(), route.corners.back());
    // Summed from the back: legs of 3, 4 and 5 m give 12, 9, 5 and 0. The last leg is measured to
    // the point on the ground, not to the clamped corner.
    route.toEnd.back() = 0.0f;
    for (int i = corners - 2; i >= 0; --i) {
        const Vec3& next = i + 1 == corners - 1 ? route.endOnSurface : route.corners[std::size_t(i) + 1];
        route.toEnd[std::size_t(i)] =
            route.toEnd[std::size_t(i) + 1] + glm::length(next - route.corners[std::size_t(i)]);
    }
    return true;
}

// Returns true for a partial path as well, so callers that need to arrive must check
// path.complete. On failure the corners are empty. The start and the target are snapped with
// different search sizes, the near and the far extents.
bool NavigationSystem::calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path,
                                     int areaMask) const {
    const Impl& m = *impl_;
    path.corners.clear();
    path.complete = false;
    if (!m.query) return false;
    const dtQueryFilter filter = Impl::filterFor(areaMask);
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!m.locate(from, Impl::kNearRadius, Impl::kNearHeight, filter, startRef, start)) return false;
    if (!m.locate(to, Impl::kFarRadius, Impl::kFarHeight, filter, endRef, end)) return false;
    detail::NavRoute route;
    if (!m.plan(startRef, start, endRef, end, filter, route)) return false;
    path.corners = route.corners;
    path.complete = !route.partial;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The facade

namespace {

// May be null, so each function below checks it before forwarding.
NavigationSystem* running() {
    return findSubsystem<NavigationSystem>();
}

}  // namespace

bool NavMesh::hasMesh() {
    NavigationSystem* nav = running();
    return nav && nav->hasMesh();
}

bool NavMesh::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    NavigationSystem* nav = running();
    if (!nav) {
        hit = NavMeshHit{};
        return false;
    }
    return nav->samplePosition(source, hit, maxDistance, areaMask);
}

// Without a system the ray counts as blocked at its source, the same answer the system gives when
// it has no mesh.
bool NavMesh::raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask) {
    NavigationSystem* nav = running();
    if (!nav) {
        hit = NavMeshHit{};
        hit.position = source;
        hit.hit = true;
        return true;
    }
    return nav->raycast(source, target, hit, areaMask);
}

// Without a system this returns false and leaves out as it was.
bool NavMesh::randomPointInRadius(const Vec3& centre, float radius, Vec3& out) {
    NavigationSystem* nav = running();
    return nav && nav->randomPointInRadius(centre, radius, out);
}

// Clears the path even without a system, so corners from an earlier call are not mistaken for a
// new result.
bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, int areaMask) {
    NavigationSystem* nav = running();
    if (!nav) {
        path.corners.clear();
        path.complete = false;
        return false;
    }
    return nav->calculatePath(from, to, path, areaMask);
}

}  // namespace kestrel::engine
