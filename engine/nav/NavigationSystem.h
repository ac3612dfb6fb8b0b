#pragma once
// The running engine's navigation: the baked mesh, the queries on it, and the crowd of agents.
// Owned by the Engine next to the physics world and updated once per frame, right after the
// Update pass. Game code uses it through NavMesh and the components (NavMeshAgent,
// NavMeshSurface, OffMeshLink). Main thread only, except the bake's own worker threads.
//
// Agents: each registered NavMeshAgent has a slot here. Its route over the whole mesh is planned
// with a large search (dtNavMeshQuery::findPath and findStraightPath) and handed to the crowd a
// stretch at a time, as the polygon corridor the crowd steers along, so routes are not limited by
// the crowd's own short corridor. Route requests wait in a queue; kPlansPerFrame are planned each
// update, in request order.
#include "engine/math/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kestrel::engine {

class NavMeshAgent;
class NavMeshSurface;
class Scene;

/// What the last bake did, for logs, tests and benchmarks.
struct NavBakeInfo {
    bool fromCache = false;
    std::uint64_t key = 0;
    int tiles = 0;
    int polygons = 0;
    double gatherMs = 0, bakeMs = 0, loadMs = 0;  // wall clock; never feeds game logic
};

class NavigationSystem {
  public:
    /// The running engine's navigation system.
    static NavigationSystem& current();

    /// Routes planned per update at most: a crowd asking at once is served over a few frames.
    static constexpr int kPlansPerFrame = 8;
    /// Agents the crowd holds at most; more stay off the mesh (with a log line).
    static constexpr int kMaxAgents = 512;

    explicit NavigationSystem(std::filesystem::path cacheDir = {});
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // ---- The mesh -----------------------------------------------------------------------------
    /// Gathers the loaded scenes' geometry for the surface and bakes it, or loads it from the
    /// cache directory; the mesh then belongs to the surface. False (with a log line) when
    /// nothing walkable came out: the previous mesh is dropped either way.
    bool bake(const NavMeshSurface& surface);
    /// For a scene built in the background before it comes to life: gathers the geometry of its
    /// first surface (with the persistent objects) now and loads or bakes its mesh on a worker
    /// thread; that surface's bake() when it wakes installs the result. Returns what tells when
    /// the worker is done; null when the scene has no surface.
    std::function<bool()> prepare(Scene& scene);
    /// Replaces the mesh with a baked one belonging to owner (null: to nobody). False when Detour
    /// refuses it.
    bool install(BakedNavMesh mesh, const NavMeshSurface* owner);
    /// Drops the mesh if it belongs to owner. Agents leave the crowd and lose their routes.
    void drop(const NavMeshSurface& owner);
    void clear();
    bool hasMesh() const;
    const NavBakeInfo& lastBake() const;
    int tileCount() const;
    int polygonCount() const;
    /// Hash of the mesh as Detour holds it: every tile's reference and bytes. Two meshes with the
    /// same digest answer every query the same way.
    std::uint64_t meshDigest() const;

    // ---- Queries (NavMesh documents them) ------------------------------------------------------
    bool samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    bool raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask) const;
    bool randomPointInRadius(const Vec3& centre, float radius, Vec3& out) const;
    bool calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, int areaMask) const;

    // ---- The frame ----------------------------------------------------------------------------
    /// Joins waiting agents, plans queued routes, steps the crowd by dt seconds and moves the
    /// agents' transforms. Does nothing when dt is 0.
    void update(float dt);
    /// Agents in the crowd now.
    int crowdSize() const;
    /// Route requests waiting to be planned.
    int pendingPlans() const;

    // ---- Used by NavMeshAgent ----------------------------------------------------------------
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    bool setDestination(int slot, const Vec3& target);
    Vec3 destination(int slot) const;
    bool pathPending(int slot) const;
    bool hasPath(int slot) const;
    bool pathPartial(int slot) const;
    float remainingDistance(int slot) const;
    bool isStopped(int slot) const;
    void setStopped(int slot, bool stopped);
    void resetPath(int slot);
    bool warp(int slot, const Vec3& position);
    bool isOnNavMesh(int slot) const;
    bool isOnOffMeshLink(int slot) const;
    OffMeshLinkData currentOffMeshLinkData(int slot) const;
    void completeOffMeshLink(int slot);
    Vec3 velocity(int slot) const;
    Vec3 nextPosition(int slot) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::engine
