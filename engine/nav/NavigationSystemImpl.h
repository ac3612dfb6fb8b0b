#pragma once
// The navigation system's private state, shared by NavigationSystem.cpp (mesh and queries) and
// NavAgents.cpp (crowd and routes). Nothing outside engine/nav includes it.
#include "engine/core/Object.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavigationSystem.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {

namespace detail {

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

/// A planned route: the polygons from start to end and the straight path along them.
struct NavRoute {
    std::vector<dtPolyRef> polys;
    std::vector<Vec3> corners;
    std::vector<unsigned char> flags;   // DT_STRAIGHTPATH_* per corner
    std::vector<dtPolyRef> cornerRefs;  // polygon entered at each corner
    std::vector<int> cornerPoly;        // index in polys of that polygon (the last one for the end)
    std::vector<float> toEnd;           // route length from each corner to the end, on the surface
    Vec3 endOnSurface{0.0f};            // the last corner at the height of the surface walked on
    bool partial = false;

    // Progress, kept by the crowd update.
    int at = 0;        // index in polys of the agent's polygon
    int next = 1;      // first corner not reached yet
    int goal = -1;     // corner the crowd heads for; -1: a point inside polys[goalPoly]
    int goalPoly = 0;  // index in polys of the last polygon handed to the crowd
    Vec3 goalPos{0.0f};

    bool empty() const { return corners.empty(); }
    void clear();
    void reserve(std::size_t polyCount, std::size_t cornerCount);
    bool goalIsEnd() const { return goal >= 0 && (flags[std::size_t(goal)] & DT_STRAIGHTPATH_END) != 0; }
    bool goalIsLink() const {
        return goal >= 0 && (flags[std::size_t(goal)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    }
};

enum class AgentMode {
    Off,      // registered, not in the crowd
    Walking,  // in the crowd
    OnLink,   // out of the crowd, on a link
};

struct AgentSlot {
    NavMeshAgent* agent = nullptr;  // null: a free slot
    std::uint32_t serial = 0;       // bumped whenever the slot is reused, so stale queue entries are skipped
    AgentMode mode = AgentMode::Off;
    int crowd = -1;
    bool warned = false;  // said once that it is off the mesh

    bool hasDestination = false;
    Vec3 destination{0.0f};
    dtPolyRef destinationRef = 0;
    bool pending = false;  // a requested route waits in the queue
    bool replan = false;   // the route is planned again quietly (the crowd left it)

    NavRoute route;
    bool stopped = false;
    bool arrived = false;  // within stopping distance, or held off: the crowd's target is dropped
    bool heldOff = false;  // arrived where other agents kept it: no distance left
    float closest = std::numeric_limits<float>::infinity();  // least distance left on the final stretch
    float stalledFor = 0.0f;                                 // seconds since it last came kProgress closer
    float remaining = 0.0f;       // route length left, as measured after the last crowd step
    bool remainingValid = false;  // false: measure again when asked

    // On a link.
    Vec3 linkStart{0.0f}, linkEnd{0.0f};
    dtPolyRef landingRef = 0;
    int resumeAt = 0, resumeNext = 1;  // route progress once across
    Vec3 linkPos{0.0f}, linkVelocity{0.0f};

    dtCrowdAgentParams params{};  // as last handed to the crowd
};

struct PlanRequest {
    int slot;
    std::uint32_t serial;
};

}  // namespace detail

struct NavigationSystem::Impl {
    // Nearest mesh points: agents and path ends within a step of the mesh, destinations further.
    static constexpr float kNearRadius = 1.5f, kNearHeight = 2.5f;
    static constexpr float kFarRadius = 5.0f, kFarHeight = 10.0f;
    static constexpr int kMaxNodes = 65535;  // dtNavMeshQuery::init's limit
    static constexpr int kMaxRoutePolys = 8192;
    static constexpr int kMaxCorners = 8192;
    /// Polygons handed to the crowd at a time. Its corridor holds fewer than 256, but its corner
    /// search walks the corridor every frame, so short stretches keep the step cheap.
    static constexpr int kCorridorBudget = 48;
    static constexpr std::size_t kRoutePolysReserved = 1024, kRouteCornersReserved = 256;
    /// An agent on its final stretch that comes no closer than this (m) in kHeldOffSeconds, with
    /// another agent nearer its destination, is held off by the crowd there and arrives.
    static constexpr float kProgress = 0.1f;
    static constexpr float kHeldOffSeconds = 1.0f;

    std::filesystem::path cacheDir;
    bool cacheWarned = false;

    /// A mesh loaded or baked on a worker thread for a surface that has not woken yet.
    struct Prepared {
        bool ok = false;
        BakedNavMesh mesh;
        NavBakeInfo info;
        std::string error;
        std::vector<std::string> warnings;  // logged on the main thread
    };
    struct PreparedBake {
        const NavMeshSurface* surface = nullptr;
        std::future<Prepared> result;
    };
    std::unique_ptr<PreparedBake> prepared;

    std::unique_ptr<dtNavMesh, detail::NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, detail::NavQueryDeleter> query;
    std::unique_ptr<dtCrowd, detail::CrowdDeleter> crowd;
    ObjectId owner{};
    NavBakeInfo info;
    int tiles = 0, polygons = 0;

    std::vector<detail::AgentSlot> slots;
    std::vector<int> freeSlots;
    std::vector<detail::PlanRequest> queue;
    std::size_t queueHead = 0;

    // Scratch, reused so that the steady state allocates nothing.
    mutable std::vector<dtPolyRef> polyScratch;
    mutable std::vector<float> cornerScratch;
    mutable std::vector<unsigned char> flagScratch;
    mutable std::vector<dtPolyRef> refScratch;
    std::vector<dtPolyRef> corridorScratch;

    Impl();

    // ---- Mesh and queries (NavigationSystem.cpp) ------------------------------------------------
    void dropMesh();
    static dtQueryFilter filterFor(int areaMask);
    /// The mesh point nearest p (true 3D distance) inside the box of the given half extents.
    bool locate(const Vec3& p, float radius, float height, const dtQueryFilter& filter, dtPolyRef& ref,
                Vec3& onMesh) const;
    /// Plans from (startRef, start) to (endRef, end) into route (progress reset). False when no
    /// polygon path came out.
    bool plan(dtPolyRef startRef, const Vec3& start, dtPolyRef endRef, const Vec3& end,
              const dtQueryFilter& filter, detail::NavRoute& route) const;
    float surfaceHeight(dtPolyRef ref, const Vec3& p) const;
    /// p moved up or down onto the detail surface of polygon ref (the one agents walk on).
    Vec3 onSurface(dtPolyRef ref, const Vec3& p) const { return Vec3(p.x, surfaceHeight(ref, p), p.z); }

    // ---- Agents (NavAgents.cpp) -----------------------------------------------------------------
    detail::AgentSlot* slotAt(int slot);
    const detail::AgentSlot* slotAt(int slot) const;
    bool join(detail::AgentSlot& s);
    bool joinAt(detail::AgentSlot& s, dtPolyRef ref, const Vec3& p);
    void leaveCrowd(detail::AgentSlot& s);
    void forget(detail::AgentSlot& s);
    void pushParams(detail::AgentSlot& s, bool force);
    void planQueued();
    void afterStep(detail::AgentSlot& s, float dt);
    void chooseGoal(detail::AgentSlot& s);
    void steer(detail::AgentSlot& s);
    bool syncProgress(detail::AgentSlot& s);
    /// On the final stretch: whether other agents gathered at the destination keep the agent from
    /// getting closer (no kProgress for kHeldOffSeconds, within the crowd's reach of the end).
    bool heldOff(detail::AgentSlot& s, float dt);
    static void restartProgress(detail::AgentSlot& s);
    void enterLink(detail::AgentSlot& s);
    void finishLink(detail::AgentSlot& s);
    void placeTransform(detail::AgentSlot& s, const Vec3& meshPos);
    Vec3 agentMeshPos(const detail::AgentSlot& s) const;
    float remaining(const detail::AgentSlot& s) const;
    float measureRemaining(const detail::AgentSlot& s) const;
};

}  // namespace kestrel::engine
