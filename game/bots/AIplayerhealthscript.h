#pragma once
// A ground bot's health (300). Damage comes through its eleven hit boxes (AIplayerhitbox) and
// makes the bot fight back; at 0 the bot dies: ragdoll, kill feed and counters, its victims are
// released, every seventh elimination calls a new wave, the last one wins the match, and the
// body goes back to the pool 10 seconds later.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace kestrel {

class AIplayermovementcontroller;
class AIplayertargetscript;

class AIplayerhealthscript : public engine::Component {
public:
    static constexpr int kInitialHealth = 300;
    static constexpr float kHideAfterDeath = 10.0f;
    static constexpr int kWaveEvery = 7;
    static constexpr float kWinDelay = 2.0f;

    int Health = 100;  // 300 from creation
    engine::Ref<AIplayermovementcontroller> _AIplayermovementref;
    std::vector<engine::Ref<engine::Rigidbody>> Allrigidbodies;
    bool IsDead = false;
    int Initialhealth = kInitialHealth;
    engine::Ref<engine::GameObject> Healhbarobj;
    engine::Vec3 Healthbarscale{1.0f};

    void Awake() override;
    void OnEnable() override;

    /// Takes the damage; false when it is refused (the match paused, the bot dead already).
    bool CheckHealth(int damage, bool checkshotbyplayer, bool checkdamagebygrenade,
                     AIplayertargetscript* ThisAIplayershotme);
    /// Gravity off for every ragdoll body when true, on when false.
    void Ragdollstatus(bool Status);
    /// Every ragdoll body kinematic when true (and dynamic when false).
    void CheckPlayeranimIskinematicfunc(bool Status);
    void Resethealthscalevalue();
    void AIplayerisdead();

private:
    void showShare();
    void setTriggers(bool on);
};

}  // namespace kestrel
