#pragma once
// The game's settings of a squad agent: its side, weapon, grenade and damage, which it hands to
// the squad-AI components on its object, and the switches the game and the scene use on it
// (behaviour kinds, freezing, leaving the map when it dies).
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "sdk/squad/Squad.h"

#include <array>
#include <string>
#include <vector>

namespace kestrel {

namespace engine {
class NavMeshAgent;
}

enum class Teamtype { AIteam = 0, Playerteam = 1 };

enum class Bullettype {
    Rifle = 0,
    Smg = 1,
    Sniper = 2,
    Shotgun = 3,
    Missile2 = 4,
    Dualbullet1 = 5,
    Dualbullet2 = 6,
    Laserbullet = 7,
    Sixbulletset = 8,
    Eightbullet = 9,
    Machinebullet = 10,
    DroneDualbullet = 11,
};

enum class Granadetype { Granade1 = 0, Granade2 = 1 };

/// Shared-pool slot of each bullet type's projectile, by the type's value.
inline constexpr std::array<int, 12> kBulletpoolslots = {3, 2, 3, 1, 11, 4, 5, 6, 7, 19, 8, 20};

/// The pool slot a bullet type selects; a value outside the table keeps `current`.
constexpr int Bulletpoolslot(Bullettype type, int current) {
    const int value = static_cast<int>(type);
    return value >= 0 && value < int(kBulletpoolslots.size()) ? kBulletpoolslots[std::size_t(value)] : current;
}

class AIproperties : public engine::Component {
public:
    /// Shared-pool slots of the agents' effects: the muzzle flash, a projectile's impact on a
    /// surface and on an agent's body.
    static constexpr int kAgentMuzzleFlash = 12;
    static constexpr int kAgentSurfaceImpact = 13;
    static constexpr int kAgentFleshImpact = 14;

    // ---- Scene values and references ---------------------------------------------------------
    Teamtype AIteamtype = Teamtype::AIteam;
    Bullettype _Currentbullettype = Bullettype::Rifle;
    Granadetype _currentgranade = Granadetype::Granade1;
    engine::Ref<engine::Animator> AIanim;
    // The squad-AI parts on the same object, found at creation (the cover finder may be absent).
    engine::Ref<sdk::squad::BehaviourController> Behaviourref;
    engine::Ref<sdk::squad::AimRotator> Aimrotatorref;
    engine::Ref<sdk::squad::AgentSound> Soundref;
    engine::Ref<sdk::squad::CoverFinder> Coverfinderref;
    engine::Ref<sdk::squad::AgentGun> Gunref;
    engine::Ref<sdk::squad::AnimationDriver> Animationdriverref;
    engine::Ref<sdk::squad::TargetTracker> Targettrackerref;
    engine::Ref<sdk::squad::AgentHealth> Healthref;
    /// Muzzle effect, hidden when the agent is frozen or dies.
    engine::Ref<engine::GameObject> Guneffects;
    engine::Ref<engine::GameObject> Botdeadparticle;
    float Stopingdistance = 0.0f;
    /// Navigation speed kept while the agent is frozen.
    float StoreNavigationspeed = 0.0f;
    bool IsHuman = false;
    /// A drone never wanders.
    bool IsDrone = false;
    /// Damage of each of the agent's projectiles; SetTeamsNow recomputes it from health.
    float Damagevalue = 5.0f;
    float Damagetoplayer = 1.0f;
    engine::Ref<engine::GameObject> Followobj;
    engine::SpritePtr PlayerImage;
    std::string PlayerName;
    int Playerslistindexvalue = 0;
    engine::Ref<engine::NavMeshAgent> Thisagent;
    engine::Ref<engine::AudioSource> BotAudiosource;
    std::vector<engine::AudioClipPtr> Movesounds;
    /// An index into Movesounds, drawn at creation.
    int Randomnum = 0;

    // ---- Engine hooks ------------------------------------------------------------------------
    /// Finds the squad-AI parts, hands the gun its pool slot and this back reference, keeps the
    /// navigation agent, draws Randomnum and joins the match's agent list.
    void Awake() override;
    /// Joins the agent list if the match controller came to life after this agent.
    void Start() override;

    // ---- Operations --------------------------------------------------------------------------
    void SetTeamsNow();
    void SetWanderNow();
    /// Walks to the player; with no player the target stays as it was.
    void SetPlayerbehaviournow();
    void SetSearchelelmentbehaviournow(engine::GameObject* targetobj);
    void SetPatrolbehaviournow();
    /// Stores the search kind for the next rebuild; the running behaviour goes on.
    void SetSearchnow();
    void SetEngageNow();
    /// Freezes the agent: navigation speed saved and set to 0, its parts and body animation off,
    /// the muzzle effect hidden.
    void Disableallcomponents();
    /// Restores the saved speed and switches the same parts back on (the muzzle effect stays hidden).
    void Enableallcomponents();
    /// The agent is out of play: off the match's agent list, its muzzle effect hidden.
    void Disablemapicon();
    void DisablePlayerIcon() {}
    void CheckCharacterproperties() {}
    void CheckBotMaterialsnow() {}

    // ---- The game's hooks into the squad-AI parts ----------------------------------------------
    /// A projectile of an agent met something: the player, the player's car or an agent's hit box.
    static void Projectilehit(sdk::squad::AgentProjectile& projectile, const engine::RaycastHit& hit);
    /// One projectile of a shot, from the shared pool.
    void Fireprojectile(sdk::squad::AgentGun& gun, const engine::Vec3& at, const engine::Quat& rotation);
    /// The killing blow: the elimination count (AI side), off the map, the package's death, the wave.
    void Agentkilled(sdk::squad::AgentHealth& health);

private:
    void Wiresquadhooks();
    void Switchidlebehaviour(sdk::squad::IdleBehaviour kind);
    void Joinagentslist();

    bool listed_ = false;    // in UIcontrol::AllAIagents
    bool delisted_ = false;  // out of play: never joins again
};

}  // namespace kestrel
