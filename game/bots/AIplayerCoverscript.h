#pragma once
// Destinations of a ground bot's navigation agent. The cover companion serves the engaged bot (a
// cover point near it that shelters it from the player, otherwise a random point, and on arrival
// hide or fire on the move); the collect companion serves the bot with no enemy (item to item, to
// the player, or to a random combatant). Cover points are Coverspot markers on obstacles.
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/Layers.h"

#include <vector>

namespace kestrel::engine {
class NavMeshAgent;
}

namespace kestrel {

class AIplayermovementcontroller;
class Coverspot;

/// Random destinations around a bot (snapped to the mesh within 10; the origin when none).
struct Botdestinations {
    /// X + F*a + R*(-b) with F, R the aim point's forward and right and a, b drawn from [-k, k).
    static engine::Vec3 around(const AIplayermovementcontroller& bot, const engine::Vec3& base, int spread);
    static engine::Vec3 RandomNavmeshLocationNearplayer(const AIplayermovementcontroller& bot);
    static engine::Vec3 RandomNavmeshLocation(const AIplayermovementcontroller& bot);
    static engine::Vec3 RandomNavmeshLocationAwayfromplayer(const AIplayermovementcontroller& bot);
    static engine::Vec3 RandomNavmeshGroundposition(const AIplayermovementcontroller& bot);
};

class AIplayerCoverscript : public engine::Component {
public:
    static constexpr float kCoverRange = 50.0f;
    static constexpr float kArrival = 1.0f;

    engine::Ref<engine::NavMeshAgent> _Agent;
    engine::Ref<engine::GameObject> Item;
    engine::Vec3 lastCoverPos{0.0f};
    engine::Ref<AIplayermovementcontroller> _AIplayermovementref;
    engine::Ref<Coverspot> _Covernodeoccupied;
    float dist = 0.0f;
    bool haveCurrentWanderPoint = false;

    void Awake() override;

    /// The cover step, every frame while searching for cover or approaching.
    void AICycle();
    void GetRandomcoverpositon();
    engine::Vec3 GetNearestitem(const engine::Vec3& from);
};

class AIplayercollectscript : public engine::Component {
public:
    static constexpr std::size_t kVisitedLimit = 10;

    engine::Ref<engine::NavMeshAgent> _Agent;
    engine::Ref<engine::GameObject> Item;
    engine::Vec3 lastCoverPos{0.0f};
    std::vector<engine::Vec3> Visitedpositions;
    bool haveCurrentWanderPoint = false;

    void Awake() override;

    void AICycle();
    void SetPlayerTargetAIcycle();
    void SetAIplayerTargetAIcycle();
    /// The next item to walk to from `from`; false when there is none and none was chosen before.
    bool GetNearestitem(const engine::Vec3& from, engine::Vec3& destination);

private:
    bool arrived() const;
    void setDestination(const engine::Vec3& p);
};

class Coverspot : public engine::Component {
public:
    static constexpr float kShelterProbe = 2.0f;

    bool IsOccupied = false;
    engine::Ref<engine::GameObject> Cover;
    engine::Ref<AIplayermovementcontroller> Occupier;
    int _layermaskval = layermasks::kProbes;
    engine::RaycastHit hit;

    void Awake() override;

    void Setoccupier(AIplayermovementcontroller* occupierobj);
    void Removeoccupier();
    AIplayermovementcontroller* Getoccupier() const { return Occupier.get(); }
    bool Checkisoccupied() const { return IsOccupied; }
    bool CheckspotiscoveredfromTarget(const engine::Vec3& targetposition);
};

/// Whether the agent has reached its destination: nothing being planned and under 1 to go.
bool agentArrived(const engine::NavMeshAgent& agent);

}  // namespace kestrel
