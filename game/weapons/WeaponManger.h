#pragma once
// A gun of the player: instant hit-scan shots at its rate of fire, damage to what a shot meets,
// pooled impact effects, knocked-over target boards, the gunshot, the magazine with its hand-over
// to the reload, and spent shells. The gun created last publishes itself as myScript, so only the
// selected gun may be active when the player is built.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/RaycastHit.h"
#include "game/Layers.h"
#include "game/ProcessState.h"

#include <cstdint>
#include <vector>

namespace kestrel {

class Poolmanager;
class Playermovement;

class WeaponManger : public engine::Component {
public:
    static inline WeaponManger* myScript = nullptr;
    /// The player's shots this match, and those that hurt a living combatant (for the report).
    static inline ProcessValue<int> Shotsfired{0}, Shotshit{0};

    static constexpr float kRange = 1000.0f;    // a shot's reach
    static constexpr int kMaxShells = 10;       // spent shells kept per gun, then reused
    static constexpr float kShellDelay = 0.5f;  // seconds from the shot to the shell
    static constexpr float kShellPush = 25.0f;
    static constexpr float kBoardPush = 10.0f;  // impulse given to a target board
    static constexpr int kBoardsToTopple = 3;

    // ---- Scene values ------------------------------------------------------------------------
    int MagazineSize = 30;
    float sendRate = 0.1f;           // seconds between shots
    int Applydamagevalue = 10;       // overwritten at landing from the player's damage table
    float Fieldofviewvalue = 60.0f;  // field of view while zoomed
    int Scopeindexvalue = 0;
    bool Is_Sniper = false;                    // forced true at start
    engine::Ref<engine::GameObject> Camerobj;  // aim: shots start here and run along its forward
    engine::Ref<engine::GameObject> Muzzleflareobj, Muzzleflareobjwhenzoom;
    engine::AudioClipPtr fireSound;
    engine::Ref<engine::AudioSource> fireAudioSource;
    const engine::Prefab* shell = nullptr;
    engine::Ref<engine::GameObject> shellPos;

    // ---- Working state -----------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> Bulletshells;
    engine::Ref<Poolmanager> _Poolmanagerobj;
    engine::Ref<Playermovement> _Playermovementref;
    std::uint32_t layerMask = layermasks::kPlayerFire;
    int FiredBullets = 0;
    bool Isreloading = false;
    bool Is_ReadyToFire = true;
    bool Ismuzzleflareshown = false;
    float nextTime = 0.0f;
    engine::RaycastHit hit;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// A fire request, once per frame while the trigger is held: shoots when a shot is due.
    void Call_Fire();
    void Stopfire();
    void MagazineFill();
    /// One shot.
    void Firenow();

private:
    engine::Routine Ejectshell(float delay);
    void placeEffect(int entry, const engine::Vec3& point, const engine::Quat& rotation);
    void showFlashes(bool on);
};

}  // namespace kestrel
