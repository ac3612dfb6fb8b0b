#pragma once
// The weapon shop page. Its static members also hold the game's saved-key table, the first-launch
// initialisation and the cash operations, which every scene uses without a page instance.
#include "game/OneInstance.h"
#include "game/ProcessState.h"

#include <string>
#include <string_view>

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

    void Awake() override { publish(); }
    /// Shows the page.
    void Upgradeup();
};

}  // namespace kestrel
