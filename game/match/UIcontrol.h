#pragma once
// The match controller of the battle scene: per-match counters, the HUD's start state, time
// survived, the elimination line, the win and loss pages with the reward, the revive offer,
// pause, and the way back to the menu. Other battle components reach it through UIcontrol::Obj.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"
#include "game/player/Virtualjoystick.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::engine {
class Renderer;
}

namespace kestrel {

class Checkelement;
class Playercontrol;

class UIcontrol : public OneInstance<UIcontrol> {
public:
    // ---- Tuning --------------------------------------------------------------------------------
    static constexpr float kReviveCountdown = 5.0f;  // seconds the revive offer waits
    static constexpr float kReviveHealth = 50.0f;
    static constexpr int kRewardPerPlayerKill = 2000;
    static constexpr int kRewardPerMission = 25000;       // times the mission number, paid on a win
    static constexpr float kHealthRefillTarget = 600.0f;  // seconds to charge a full refill
    static constexpr float kHealthkitHealth = 10.0f;      // health one kit gives

    // ---- Process-wide state (kept across scene loads) ------------------------------------------
    /// The mission being played, 1 to 3 (25, 50, 100 combatants).
    static inline ProcessValue<int> Levelselected{2};
    /// The match is over or suspended: bots and the player's damage intake do nothing.
    static inline ProcessValue<bool> IsgamePaused{false};
    static inline ProcessValue<int> Noofenemieskilled{0};           // bots eliminated this match by anybody
    static inline ProcessValue<int> Noofheadshots{0};               // the player's head shots this match
    static inline ProcessValue<int> Nooftimesexistedinplayarea{0};  // matches begun in this run; never reset
    static inline ProcessValue<bool> Enableshoot{false};
    static inline ProcessValue<bool> Enablezoom{false};
    static inline ProcessValue<bool> CheckCrouch{false};
    static inline ProcessValue<bool> CheckProne{false};
    static inline ProcessValue<bool> CheckJump{false};

    // ---- Scene references: panels and texts ----------------------------------------------------
    engine::Ref<engine::GameObject> Levelcompleteset, Allcontrols, Pauseset, Resumepageset, Loadingset;
    engine::Ref<engine::Text> Levelstatstext, Nextbuttontext;
    engine::Ref<engine::Text> Totalkills, Totalheadshots, Totalreward, Totalcashcollectedtext, Totaltiemsurvivedtext,
        Totalcoinstext;
    engine::Ref<engine::Text> Totalplayersalive, Totalenemiesskilledbyplayer;
    engine::Ref<engine::Text> Eliminatedtext;
    engine::Ref<engine::GameObject> Killedtextonscreen;
    engine::Ref<engine::Image> Resumefillimg;
    engine::Ref<engine::Text> Loadingtext;
    engine::Ref<engine::GameObject> Chopperalertmessageobj;
    engine::Ref<engine::Image> Sniperscope;
    engine::Ref<engine::EventSystem> eventSystem;
    /// Carries the animation controller every bot copies at creation.
    engine::Ref<engine::GameObject> Runtimeanimatorcontorller;

    // HUD control groups and buttons.
    /// The gliding joystick and the on-foot one.
    engine::Ref<Virtualjoystick> FlyJoystickref, Playercontroljoystickref;
    engine::Ref<engine::Image> Crosshair;
    engine::Ref<engine::GameObject> Playerflycontrols, Playerjumpbutton, Playercontroset, Playerswimcontrolset,
        Playervehiclecontrolset, Rccsetup, Getinbutton, Getoutbutton, Getvehiclebutton, Playerhealthsetup, Hiteffect;
    /// The auto-dive countdown of the gliding set, handed to the transport at the start.
    engine::Ref<engine::Text> Autodivetext;
    /// The held buttons: each request ends when its button is hidden before its release.
    engine::Ref<engine::GameObject> Shootbutton, Jumpbutton;
    /// Shown by a bot's shot that hits the player (every bot's gun points at it).
    engine::Ref<engine::GameObject> Bulleticon;
    // Counters and the health display.
    engine::Ref<engine::Text> Avalialbegrenadestext, Totalhealthkitscollectedtext;
    engine::Ref<engine::Image> Healthvalue, Helathfilltimerimage;
    engine::Ref<engine::Animator> Healthbarfillanimator;

    // Sounds.
    engine::Ref<engine::AudioSource> Ambiencesource, Othersoundsource;
    /// 0 zoom off, 1 zoom on, 2 level complete, 3 level fail, 4 revive page.
    std::vector<engine::AudioClipPtr> Othersoundclips;

    // ---- Scene values ------------------------------------------------------------------------
    /// Time allowance of each mission in seconds, indexed by mission number (1 to 3).
    std::vector<int> AllLevelTimervalues;
    std::vector<std::string> RandomLoadingtexts;
    /// Bot nicknames separated by line feeds.
    std::string onlinePlayerNamesList;
    /// Sniper-scope pictures, indexed by weapon.
    std::vector<engine::SpritePtr> Allsniperscopes;

    // ---- Working state -----------------------------------------------------------------------
    int Totalenemieskilledbyplayecount = 0;
    int Totalcashcollected = 0;
    float Totaltimesurvied = 0.0f;
    int displayMinutes = 0;
    int displaySeconds = 0;
    float LevelTimervalue = 60.0f;
    float timervalue = kReviveCountdown;
    bool Isresumepageopened = false;
    std::string Playername;
    std::vector<std::string> Allusernames;
    /// Bots currently registered (each adds itself when it starts, removes itself when out of play).
    std::vector<engine::Ref<engine::Component>> AllAIagents;
    int Totalgrenadescollected = 0;
    int Totalhealthkitscollected = 0;
    /// The island's pickups, each added at its start (taken ones stay listed).
    std::vector<engine::Ref<Checkelement>> Allelements;
    float Helathfilltimervalue = 0.0f;
    float HealthrefilltimerTargetvalue = kHealthRefillTarget;
    bool Isanimating = false;
    /// The player has left the transport.
    bool Hasjumped = false;

    // ---- Engine hooks ------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // ---- Operations --------------------------------------------------------------------------
    void ShowLevelComplete();
    void ShowLevelFail();
    void ShowResuemPage();
    void Watchvideobuttonclicked();
    void Resumegame();
    void HideResumepage();
    void Showpauseset();
    void Hidepauseset();
    void Gotohomenow();
    void CheckCash();
    void Playothersoundsource(int indexvalue);
    void Showeliminatedtextnow(const std::string& playerwhokilled, const std::string& Playerwhodied, int Checkisplayer);
    void StopallAIsounds();
    void Setenemiestargetplayer();

    // HUD buttons, each bound by name in the scene.
    /// Leaves the transport: the jump-out button, and the transport's auto-dive at its end.
    void Makeplayerjump();
    void CheckChangemodenow();
    void Shootnow();
    void Stopshootnow();
    void CheckZoomstatus();
    void CheckCrouchStatus();
    void CheckProneStatus();
    /// Back to the stance remembered by the player.
    void CheckIdlefun();
    /// Stands the player up, or asks for a jump when standing.
    void CheckJumpfunc();
    /// The jump button's release: the jump request ends.
    void DisableJumpe();
    void CheckGrenadefunc();
    void Usehealthkitnow();
    /// Turns the refill meter's charge into health, in proportion to its fill.
    void Healthrefilltimerfunc();

    // Counters and health display shared with the HUD buttons.
    void UpdateGrandesnow();
    void Showavailablegrenadesnow();
    void UpdatePlayerHealthkitnow();
    void CheckHealth();
    void ReviveHealth();

    /// Whole minutes and seconds of a time in seconds, as "{0:00}:{1:00}".
    static std::string Formattime(float seconds);
    /// Lets the left Control key win the match (developer shortcut; off for players).
    static inline ProcessValue<bool> Devshortcuts{false};

    // ---- The player's car (UIcontrolVehicle.cpp) -----------------------------------------------
    /// Length of each of the probes that look for room around the car to get out, and how far
    /// out the player steps.
    static constexpr float kExitProbeLength = 5.0f;
    static constexpr float kExitStep = 3.0f;
    /// The probes start this high over the car's origin (which is on the ground under its middle),
    /// through the middle of its body.
    static constexpr float kExitProbeHeight = 0.9f;

    /// What the probes around the car found in the way, right, left, ahead, behind and above.
    bool Checkleftside = false, Checkright = false, Checkforward = false, Checkbackward = false, CheckUpwards = false;
    /// A free side was found for the last exit.
    bool positinset = false;
    engine::RaycastHit hit;
    /// Where the car was last called to (the origin until then).
    engine::Vec3 NearestVehiclestationposition{0.0f};

    /// The call button: the car comes to the station nearest the player, with the guide to it.
    void Getvechiclenow();
    /// The nearest registered station farther than 1 unit from the player (ties: the earlier);
    /// without one, the last position found.
    engine::Vec3 GetNearestvehicleposition();
    /// The get-in button: the player takes the wheel.
    void Getinvehicle();
    /// The get-out button (and a destroyed car, and water): the player steps out on the first
    /// free side, on foot again; the car is parked.
    void Getoutofvehicle();
    /// Parks the car: stopped, engine off, hidden; the call button comes back while it has health.
    void Disablevehicle();
    /// The health bar shows the car's health, while the player drives.
    void CheckVehiclehealth();

private:
    /// The station GetNearestvehicleposition picks, or none.
    engine::GameObject* nearestStation() const;
    /// Shows or hides the player's body (seated in the car it would stand through its roof).
    void showPlayerBody(Playercontrol& player, bool on);
    std::vector<engine::Ref<engine::Renderer>> hiddenBody_;  // what showPlayerBody hid, to show again

    /// The auto-dive countdown aboard: stopped under the pause panel, whose title takes its place.
    void Showautodivetext(bool on);
    void Showrefillmeter();
    void Setrefillpulse(bool on);
    void Showresultpage(const char* title, const char* nextLabel, int kills);

    std::int64_t survivedUs_ = 0;                 // time survived, summed without drift
    bool jumpShown_ = false, fireShown_ = false;  // the held buttons as the last frame left them
};

}  // namespace kestrel
