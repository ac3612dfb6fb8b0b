#pragma once
// Squad-AI stand-in (see Squad.h): one projectile of an agent's gun. It flies straight along its
// forward and is tested along each frame's stretch of flight, so a fast one cannot pass through a
// thin target between two frames. What a hit does is the game's (onHit); a projectile that hits,
// or outlives its lifetime, is finished (onFinished, or deactivated without one).
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <functional>
#include <string>

namespace kestrel::sdk::squad {

class AgentProjectile final : public engine::Component {
  public:
    float speed = 120.0f;
    /// Seconds of flight before it is finished unspent.
    float lifetime = 3.0f;
    /// Damage it carries.
    float damage = 5.0f;
    /// Fired by an AI-side agent.
    bool IsAITeamFired = false;
    /// It has hit an agent.
    bool Ishitabot = false;
    /// The tag of the bodies it hurts through their hit boxes (a template setting).
    std::string hitTag = "HitBox";
    /// Layers it can hit.
    int layerMask = engine::Physics::kDefaultRaycastLayers;

    std::function<void(AgentProjectile&, const engine::RaycastHit&)> onHit;
    std::function<void(AgentProjectile&)> onFinished;

    /// Starts a flight from where it is now (the gun calls this after placing it).
    void launch();
    void OnEnable() override;
    void Update() override;
    void finish();

  private:
    float flown_ = 0.0f;
};

}  // namespace kestrel::sdk::squad
