#pragma once
// Squad-AI stand-in (see Squad.h): what an agent does. When nothing overrides it, the agent runs
// its idle behaviour, built from the stored kind when the default behaviours are (re)built; the
// one behaviour that overrides it is engagement. Each frame the running behaviour chooses where
// the agent should be and hands it to the NavMeshAgent on the same object, when there is one.
//
// An agent with a target tracker looks for enemies a few times a second: the nearest one of an
// enemy team that it can see starts engagement. Engaged, it takes cover from that enemy when its
// cover finder knows a place (otherwise it closes to its gun's range and holds there), turns to
// it and has its gun fire at it; an enemy out of sight for a few seconds, or dead, ends it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"

#include <functional>
#include <optional>
#include <vector>

namespace kestrel::sdk::squad {

/// Idle behaviour kinds; the numbers are part of the package's interface.
enum class IdleBehaviour {
    Search = 1,        ///< roams around wherever it currently is
    Patrol = 2,        ///< walks its patrol points in turn
    Wander = 3,        ///< roams around the place it was created
    MoveToTarget = 4,  ///< walks to a given place or object (the target)
    Custom = 5,        ///< chooses no destination: whoever set it moves the agent
    Nearitem = 6,      ///< walks to the point the near-item choice gives, then chooses again
};

class TargetTracker;

class BehaviourController final : public engine::Component {
  public:
    // ---- Scene values --------------------------------------------------------------------------
    /// How far Search and Wander points lie from their centre, metres.
    float roamRadius = 12.0f;
    /// Closer than this, horizontally, a roaming or patrol point counts as reached.
    float arriveDistance = 1.0f;
    std::vector<engine::Ref<engine::Transform>> patrolPoints;
    /// Enemies farther than this are not seen.
    float sightRange = 60.0f;
    /// Seconds an enemy may be out of sight before the engagement ends.
    float lostSightTime = 3.0f;
    /// Turn rate towards an enemy, degrees a second.
    float turnSpeed = 360.0f;

    /// The near-item behaviour's choice of a point from an origin (the target object's position,
    /// or the agent's own); none: no point. The game's.
    std::function<std::optional<engine::Vec3>(const engine::Vec3& origin)> nearItemChoice;

    /// Remembers where the agent was created and its navigation agent, and builds the default
    /// behaviours.
    void Awake() override;
    /// Runs the current behaviour: updates the destination and steers the navigation agent.
    void Update() override;

    /// The kind the next rebuild builds. Setting it does not change what the agent runs now.
    void setIdleBehaviour(IdleBehaviour kind) { idleBehaviour_ = kind; }
    IdleBehaviour idleBehaviour() const { return idleBehaviour_; }
    /// The kind built by the last rebuild: what the agent runs when not engaged.
    IdleBehaviour runningIdleBehaviour() const { return running_; }
    /// Replaces the running idle behaviour by a fresh one of the stored kind.
    void rebuildDefaultBehaviours();

    /// Starts engagement, which overrides the idle behaviour until it is ended.
    void requestEngage() { engaging_ = true; }
    bool engaging() const { return engaging_; }
    /// Ends engagement (nothing when not engaged): the idle behaviour runs again.
    void endOverridingBehaviour() { engaging_ = false; }

    /// The object MoveToTarget walks to; may be absent.
    void setTarget(engine::GameObject* target) { target_ = target; }
    engine::GameObject* target() const { return target_.get(); }

    /// Where the running behaviour wants the agent; none while it holds its ground.
    std::optional<engine::Vec3> destination() const { return destination_; }
    /// The enemy engaged, or none.
    TargetTracker* enemy() const;
    /// Stops the agent for good (its death): no behaviour runs, the navigation agent stops.
    void kill();

  private:
    void look();
    void fight();
    void choose();
    void steer();
    void chooseRoamPoint(const engine::Vec3& centre);
    bool reached(const engine::Vec3& point) const;
    bool roaming() const { return running_ == IdleBehaviour::Search || running_ == IdleBehaviour::Wander; }

    IdleBehaviour idleBehaviour_ = IdleBehaviour::Wander;
    IdleBehaviour running_ = IdleBehaviour::Wander;
    bool engaging_ = false;
    engine::Ref<engine::GameObject> target_;
    engine::Vec3 home_{0.0f};
    std::size_t patrolIndex_ = 0;
    std::optional<engine::Vec3> destination_;
    engine::Ref<engine::NavMeshAgent> navigation_;
    std::optional<engine::Vec3> requested_;  // last destination handed to the navigation agent
    std::optional<engine::Vec3> heldItem_;   // the near-item behaviour's point
    engine::Ref<engine::Component> enemy_;   // a TargetTracker
    float nextLook_ = 0.0f;
    float unseenFor_ = 0.0f;
};

}  // namespace kestrel::sdk::squad
