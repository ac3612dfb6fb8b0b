#pragma once
// The weapon shop page: one weapon on show with its name and three figures, arrows to step
// through the weapons, a buy button for a locked one and a continue button for an owned one; the
// weapon on show when the player continues is the one taken into battle. Its static members also
// hold the game's saved-key table, the first-launch initialisation and the cash operations, which
// every scene uses without a page instance.
//
// Arrow taps change the index at once and refresh the page 0.15 s after the last tap, so taps in
// quick succession step several weapons and refresh once:
//   tap (index 0 -> 1), refresh pending; tap within 0.15 s (1 -> 2), the pending refresh moves on;
//   0.15 s later one refresh shows weapon 2.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class Upgradepage : public OneInstance<Upgradepage> {
public:
    // Saved keys. Readers and writers use these names, never the key text.
    static const std::string Gunsunlocked;           // flag string, one position per weapon
    static const std::string Charactersunlocked;     // flag string, one position per character
    static const std::string Vehiclesunlocked;       // flag string, one position per vehicle
    static const std::string Totalcash;              // int, the cash balance
    static const std::string Totalmissionsunlocked;  // int
    static const std::string Sensitivityvalue;       // int, look-sensitivity index
    static const std::string Tutorialshown;          // "false" / "true"
    static const std::string Modeunlocked;           // flag string of 3, one per mission
    static const std::string Playername;             // the player's display name

    /// First-launch value of the three item flag strings: 23 positions, item 0 owned.
    static constexpr std::string_view kInitialItemFlags = "10000000000000000000000";
    /// First-launch look-sensitivity index: the middle of the slider (1.0 in the follow camera's table).
    static constexpr int kInitialSensitivity = 5;

    /// Index of the weapon on show, which is the one taken into battle.
    static inline ProcessValue<int> Gunindexvalue{0};

    /// Writes each key's first-launch value when the key is absent; never overwrites.
    static void Initializedata();
    /// The saved cash balance.
    static int CheckCash();
    static void Addcash(int Cashvalue);
    static void Deductcash(int Cashvalue);
    /// Sets position `index` of a saved flag string to '1', keeping the rest and the length.
    /// An index outside the string is refused with a log line.
    static void Markowned(const std::string& key, int index);
    /// Whether position `index` of a saved flag string is '1'.
    static bool Isowned(const std::string& key, int index);

    /// Makes a saved flag string sound: exactly kInitialItemFlags' length of '0' and '1' (any
    /// other character reads '0'), item 0 owned. A damaged or hand-edited store then shows
    /// locked items instead of failing, and the first item can always be played.
    static void Repairflags(const std::string& key);
    /// `index` when it is one of `count` items, else 0, the first item.
    static int Itemindex(int index, int count);

    // ---- Tuning --------------------------------------------------------------------------------
    static constexpr float kRefreshDelay = 0.15f;   // s after the last arrow tap
    static constexpr float kHideDelay = 0.15f;      // s from "Setout" to the panel's hiding
    static constexpr float kNextPageDelay = 0.15f;  // s from leaving to the next page's showing
    static constexpr float kModelSpacing = 7.0f;    // units between weapon models, along -x
    static constexpr float kSlideRate = 5.0f;       // of the camera slide, per second

    /// What the page shows of one weapon; display values only.
    struct Weaponrecord {
        std::string Nameofgun;
        int Powervalue = 0;
        int Damage = 0;
        int Bullets = 0;
    };

    // ---- Scene references and values ------------------------------------------------------------
    engine::Ref<engine::Animator> Setanim;
    /// On while the page is shown; Cameraobj slides between the weapon models.
    engine::Ref<engine::GameObject> Upgradecam, Cameraobj;
    /// The group of weapon models (optional) and each model by weapon index.
    engine::Ref<engine::GameObject> Allweapons;
    std::vector<engine::Ref<engine::GameObject>> Allguns;
    /// Price of each weapon in coins; its length is the number of weapons.
    std::vector<int> Bikescosts;
    std::vector<Weaponrecord> UpgradeWeapons;
    engine::Ref<engine::GameObject> Buytbutton, Playbutton;
    engine::Ref<engine::Text> _Pricetext, Availablecahtext;
    engine::Ref<engine::Text> Assignname, Assigndamage, Assignpower, Assignbullets;
    engine::Ref<engine::Image> Nextbutton, Previousbutton;
    engine::Vec4 Colorvalue{0.1f, 0.12f, 0.16f, 1.0f};
    engine::Ref<engine::GameObject> Lightparticle;
    engine::AudioClipPtr Normalbuttonsound, Weaponclickbuttonsound;
    /// The menu scene's loading overlay, shown by the vehicle page when a match starts.
    engine::Ref<engine::GameObject> Loadingset;
    engine::Ref<engine::GameObject> UpgradeweaponPopuponj, Upgradecamera;
    /// Shown for a moment when a buy is refused for want of cash (optional).
    engine::Ref<engine::GameObject> Notenoughcash;

    // ---- Working state ---------------------------------------------------------------------------
    engine::Vec4 col{1.0f};
    engine::Vec3 pos{0.0f};

    void Awake() override;
    void LateUpdate() override;

    void Upgradeup();
    void UpgradeDown();
    void CheckGuns();
    void CheckCashfunc();
    void Nextbuttonclicked();
    void Prevbuttonclicked();
    void Purchasegunnow();
    void Playbuttonclicked();
    void Backbuttonclicked();
    void ShowMenunow();
    void CloseUpgradeWeaponPopup();
    static void Unlockbikenow(int indexvalue);

private:
    void Disablenow();
    void Steparrow(int step);
};

}  // namespace kestrel
