#pragma once
// The player's body on foot once landed: stance, weapon mode with its timed transitions, zoom
// and the camera offsets, aiming of chest and head, hand placement, firing, reloading and grenade
// hand-over, health and death.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestrel {

class Camfollow;
class Playermovement;

enum Playerstates { Normal = 0, Crouch = 1, Prone = 2 };

class Playercontrol : public OneInstance<Playercontrol> {
public:
    // ---- Tuning ------------------------------------------------------------------------------
    static constexpr float kModeChangeLock = 2.0f;  // seconds a mode change locks the next
    static constexpr float kModeTransition = 1.5f;  // seconds an equip or unequip takes
    static constexpr float kShootingHold = 2.0f;    // "shooting" lasts this long after a shot
    static constexpr float kReloadTime = 2.5f;
    static constexpr float kGrenadeSpeed = 15.0f;  // launch speed, units per second

    /// Copy of Upgradepage::Gunindexvalue taken when the guns are set up in battle.
    static inline ProcessValue<int> Weaponselectedbyuser{0};

    // ---- Scene references --------------------------------------------------------------------
    engine::Ref<engine::GameObject> Mainpalyerobj;
    engine::Ref<engine::Animator> _Anim;
    engine::Ref<engine::GameObject> Target, Cameratarget;
    engine::Ref<Camfollow> _Camfollowref;
    std::vector<engine::Ref<engine::GameObject>> Allguns, Allassaultgunszoom, Gunsinhands, Gunsatspine;
    engine::Ref<engine::GameObject> Granadepos, Lefthandobj, Unequippedlefthandpos, Unequippedrighthandpos,
        UnequippedCrouchlefthandpos, UnequippedCrouchrighthandpos;
    engine::Ref<Playermovement> _playermovementref;
    std::uint32_t Normalcammask = 0xFFFFFFFFu;
    std::uint32_t Zoomcameramask = 0xFFFFFFFFu;

    // ---- Values ------------------------------------------------------------------------------
    float Health = 100.0f;
    float IdleHeadrotationYvalue = -30.0f;
    float IdleHeadrotationZvalue = 10.0f;
    float Headrotationzvalue = 5.0f;
    float Headrotationyvalue = 0.0f;  // scene
    engine::Vec3 offset{0.0f};        // scene: Euler offset of the chest's aim, degrees
    float Camxoffsetval = 0.7f;
    float Camyoffsetval = 3.75f;
    float Camzoffsetval = -1.0f;
    float camspeedval = 2.0f;
    /// Field of view while shots were fired in the last 2 s (not zoomed); the scene may soften it.
    float Shootingfieldofview = 40.0f;
    /// Damage per hit of each weapon index.
    static constexpr std::array<int, 20> Weapondamagevalues = {15,  20,  30,  40,  50,  60,  70,  80,  90,  100,
                                                               110, 120, 130, 140, 150, 160, 170, 180, 190, 200};

    // ---- Working state -----------------------------------------------------------------------
    int Currentplayerstate = Normal;
    int Previousplayerstate = Normal;
    bool IsIdle = true, IsCrouching = false, IsProne = false;
    bool IsEquippedweapon = false;
    bool Isreadytofire = false;
    bool Checkrotationsnow = false;
    bool IsChangemodeinitialted = false;
    bool Restrictcheckmode = false;
    float tempvalue = 0.0f;
    bool Isfiremoderestricted = false;
    float Fireactivatetimeval = 0.0f;
    float Fireactivatetimervalue = 0.0f;
    bool IsFireing = false;
    bool IsShooting = false;
    float timeval = 0.0f;
    float Maxtimeval = 0.0f;
    bool IsReloading = false;
    bool IsZoom = false;
    bool Savezoomstatus = false;
    float Previouscamyoffset = 4.0f;
    bool Isthrowinggrenade = false;
    engine::Ref<engine::GameObject> Grenadeobj;
    bool Issnipergun = false;
    int Gundamagevalue = 0;
    bool Isdead = false;
    bool Isplayerinvehicle = false;
    bool IsIntrofinished = false;
    bool IsStartintro = false;
    engine::Ref<engine::Transform> Chest, head;
    engine::Ref<engine::GameObject> Dummyobj;
    engine::Vec3 Headoffset{0.0f};

    // ---- Engine hooks ------------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

    // ---- Operations --------------------------------------------------------------------------
    void OnEnableMe();
    void CheckGunsvisibility();
    void Idlenow();
    void Crouchnow();
    void Pronenow();
    void CheckIdlefunc();
    void CheckCrouch();
    void CheckProne();
    void Changemodenow();
    void Equipweaponnow();
    void Unequipweaponnow();
    void Firenow();
    void Stopfire();
    void CheckIsfiring();
    void Reloadnow();
    void SetCamShootanimnow();
    void SetIdlecamanim();
    void SetPlayeranim();
    void Zoombuttonclicked();
    void Checkscopeimagestatus();
    void Applyzoommask();
    void Refillmagazine();
    void Throwgrenade();
    void Throwgrenadenow();
    void Checkhealth(int damage);
    void Disablecamera();
    void Enablecamera();
    void Firebulletsnow();

private:
    engine::Routine Rotationroutine(int status);
    engine::Routine Equipgunroutine();
    engine::Routine Unequipgunroutine();
    void setLayer(int layer, float weight);
    void showGun(const std::vector<engine::Ref<engine::GameObject>>& list, bool on);
    void chestAim(float dt);
    void headAim(float y, float z, float dt);
    void setStance(const char* trigger, int state, bool rememberPrevious);
};

}  // namespace kestrel
