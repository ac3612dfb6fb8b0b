#pragma once
// The target tracker every combatant carries: what bots look for and shoot at. On a bot it is
// also the eyes: ten times a second it looks around and, on seeing anybody, engages the nearest
// registered combatant. It records which bots have chosen this combatant, so that their fight
// ends when one of them dies.
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/Layers.h"

#include <vector>

namespace kestrel {

class AIplayermovementcontroller;

class AIplayertargetscript : public engine::Component {
public:
    static constexpr float kSightInterval = 0.1f;  // seconds between looks
    static constexpr float kSightRange = 150.0f;
    static constexpr std::size_t kUsualAttackers = 16;

    engine::Ref<AIplayermovementcontroller> _AIplayermovementcontrollerref;  // none: player or car
    engine::Ref<engine::Transform> eyeTransform;
    engine::Ref<engine::Transform> Targetobj;  // where others aim and throw
    int layerMask = layermasks::kBotSight;
    bool Isplayer = false;
    bool IsVehicle = false;
    std::vector<engine::Ref<AIplayermovementcontroller>> _Alloccupiedplayers;
    engine::RaycastHit hit;
    int Indexvalue = 0;

    void OnEnable() override { Setplayersnow(); }

    void Setplayersnow();
    void Addplayertoallenemieslist();
    void Removethisfromallplayerslist();
    /// A hit from `AttackedEnemy` (none for grenades): engage it unless already engaged.
    void Settarget(AIplayertargetscript* AttackedEnemy);
    /// Ends the owning bot's fight: back to walking to the player, standing.
    void Removetarget();
    /// One look around (the sight loop calls it).
    void CheckForLOSAwareness();
    /// Engages the nearest registered combatant other than this one.
    void GetNearestEnemy();

private:
    engine::Routine sightLoop();
    bool sees(const engine::GameObject& entry);
};

/// The landed player's tracker (on the player's body), or none.
AIplayertargetscript* playerTracker();

}  // namespace kestrel
