#pragma once
// A character that walks the navigation mesh, moved by the engine's crowd (DetourCrowd): steering,
// avoidance of other agents, acceleration. While it is enabled on an active object it belongs to
// the crowd; it joins at the first navigation update after it is enabled and a mesh exists
// (or at once, when setDestination or warp is called first), at the mesh point nearest its
// transform (less baseOffset) within kJoinRadius horizontally and kJoinHeight vertically. An agent
// placed further off the mesh stays out, says so once in the log, and tries again every frame.
//
// Routes are planned by the navigation system over the whole mesh and handed to the crowd piece
// by piece, so a route may cross the whole island. Requests are queued and a few are planned per
// frame (during the navigation update, right after Update): pathPending() is true until then.
//
// The crowd moves once per frame right after the Update pass (not at time scale 0); then the
// object's transform is set to the crowd position plus up * baseOffset, unless updatePosition is
// false. Rotation is left to game code (velocity() gives the heading).
//
// Crowds: agents sent to one point push each other apart there, so not all of them can reach it.
// An agent on the last stretch of its route that comes no closer for a second, within the crowd's
// reach of its destination (12 radii) and with another agent nearer the destination, has gone as
// far as it can: it stands where it is, and remainingDistance() is 0 from then on.
//
// Links: when the route reaches an OffMeshLink the agent leaves the crowd and isOnOffMeshLink()
// turns true. With autoTraverseOffMeshLink false it stays there (nothing moves it) until game code
// has carried the object across and calls completeOffMeshLink(); with it true the agent crosses
// in a straight line at its speed by itself.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMesh.h"

namespace kestrel::engine {

class NavigationSystem;

class NavMeshAgent final : public Component {
  public:
    /// How far from the mesh an agent may stand and still join it (m).
    static constexpr float kJoinRadius = 1.5f;
    static constexpr float kJoinHeight = 2.5f;

    float speed = 3.5f;         ///< m/s, top speed
    float acceleration = 8.0f;  ///< m/s²
    float radius = 0.5f;        ///< m, for avoidance between agents
    float height = 2.0f;        ///< m
    float baseOffset = 0.0f;    ///< m from the mesh up to the object's origin
    /// The agent stops this far (m, along the route) short of its destination.
    float stoppingDistance = 0.0f;
    /// false: game code moves the object across a link, then calls completeOffMeshLink().
    bool autoTraverseOffMeshLink = false;
    /// false: the crowd moves but the transform is left alone.
    bool updatePosition = true;
    /// Areas routes may use (links are kNavJumpArea).
    int areaMask = kNavAllAreas;

    ~NavMeshAgent() override;

    void OnEnable() override;
    void OnDisable() override;

    /// Asks for a route to the mesh point nearest target (within a few metres of it). False when
    /// the agent is not on the mesh or the target is nowhere near it. The route is planned in
    /// this or a later frame; until then the agent keeps to its previous route, if any.
    bool setDestination(const Vec3& target);
    /// The mesh point the agent is heading for (the requested target brought onto the mesh); the
    /// transform position when it has no route.
    Vec3 destination() const;
    /// A requested route is not planned yet.
    bool pathPending() const;
    /// It has a route (also once arrived, until resetPath).
    bool hasPath() const;
    /// The route reaches only the point nearest the destination that can be reached.
    bool isPathPartial() const;
    /// Metres left along the route: +infinity while a route is pending, 0 with no route or once
    /// the crowd at the destination holds the agent off.
    float remainingDistance() const;
    /// A stopped agent slows down and stands, keeping its route; setStopped(false) resumes it.
    bool isStopped() const;
    void setStopped(bool stopped);
    void stop() { setStopped(true); }
    /// Drops the route (and a pending request); the agent slows down and stands.
    void resetPath();
    /// Moves the agent to the mesh point nearest position (within kJoinRadius / kJoinHeight) and
    /// drops its route. False, and nothing moves, when there is no such point.
    bool warp(const Vec3& position);
    /// In the crowd, or on a link.
    bool isOnNavMesh() const;
    bool isOnOffMeshLink() const;
    /// The link the agent is on (valid false when it is not on one).
    OffMeshLinkData currentOffMeshLinkData() const;
    /// The agent continues from the link's end: placed there (plus base offset) and back on its route.
    void completeOffMeshLink();
    /// m/s; zero when the agent is not moving or not on the mesh.
    Vec3 velocity() const;
    /// The crowd's position plus up * baseOffset (the transform position when not on the mesh).
    Vec3 nextPosition() const;

  private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;  // set while registered
    int slot_ = -1;
    bool stopped_ = false;  // kept while unregistered too
};

}  // namespace kestrel::engine
