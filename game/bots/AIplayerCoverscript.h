#pragma once
// The cover companion of an engaged ground bot: it sends the bot's navigation agent to a cover
// point near it that shelters it from the player (the first registered Coverspot within 50),
// otherwise to a random point, and on arrival turns the attack mode to hiding or to firing on the
// move.
#include "engine/core/GameObject.h"

namespace kestrel::engine {
class NavMeshAgent;
}

namespace kestrel {

class AIplayermovementcontroller;
class Coverspot;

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

}  // namespace kestrel
