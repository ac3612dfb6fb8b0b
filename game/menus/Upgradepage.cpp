#include "game/menus/Upgradepage.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace kestrel {

using engine::Log;
using engine::Prefs;

const std::string Upgradepage::Gunsunlocked = "GunsunlockedKestrel";
const std::string Upgradepage::Charactersunlocked = "CharactersunlockedKestrel";
const std::string Upgradepage::Vehiclesunlocked = "VehiclesunlockedKestrel";
const std::string Upgradepage::Totalcash = "TotalcashKestrel";
const std::string Upgradepage::Totalmissionsunlocked = "TotalmissionsunlockedKestrel";
const std::string Upgradepage::Sensitivityvalue = "SensitivityvalueKestrel";
const std::string Upgradepage::Tutorialshown = "TutorialshownKestrel";
const std::string Upgradepage::Modeunlocked = "ModeunlockedKestrel";
const std::string Upgradepage::Playername = "PlayernameKestrel";

void Upgradepage::Initializedata() {
    auto initString = [](const std::string& key, std::string_view value) {
        if (!Prefs::hasKey(key)) Prefs::setString(key, value);
    };
    auto initInt = [](const std::string& key, int value) {
        if (!Prefs::hasKey(key)) Prefs::setInt(key, value);
    };
    initString(Gunsunlocked, kInitialItemFlags);
    initInt(Totalcash, 0);
    initInt(Totalmissionsunlocked, 1);
    initInt(Sensitivityvalue, kInitialSensitivity);
    initString(Vehiclesunlocked, kInitialItemFlags);
    initString(Charactersunlocked, kInitialItemFlags);
    initString(Tutorialshown, "false");
    initString(Modeunlocked, "100");
    initString(Playername, " ");
}

int Upgradepage::CheckCash() { return Prefs::getInt(Totalcash); }

void Upgradepage::Addcash(int Cashvalue) { Prefs::setInt(Totalcash, Prefs::getInt(Totalcash) + Cashvalue); }

void Upgradepage::Deductcash(int Cashvalue) { Prefs::setInt(Totalcash, Prefs::getInt(Totalcash) - Cashvalue); }

void Upgradepage::Markowned(const std::string& key, int index) {
    std::string flags = Prefs::getString(key);
    if (index < 0 || std::size_t(index) >= flags.size()) {
        Log::error("Markowned: index {} is outside the {}-position flags of {}", index, flags.size(), key);
        return;
    }
    flags[std::size_t(index)] = '1';
    Prefs::setString(key, flags);
}

bool Upgradepage::Isowned(const std::string& key, int index) {
    std::string flags = Prefs::getString(key);
    return index >= 0 && std::size_t(index) < flags.size() && flags[std::size_t(index)] == '1';
}

void Upgradepage::Upgradeup() {}

}  // namespace kestrel
