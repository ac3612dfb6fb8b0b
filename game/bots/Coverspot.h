#pragma once
// A cover point beside an obstacle (its parent): registered with the items container, claimed by
// the bot that chooses it, and sheltered when something stands within 2 of it toward the player.
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/Layers.h"

namespace kestrel {

class AIplayermovementcontroller;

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

}  // namespace kestrel
