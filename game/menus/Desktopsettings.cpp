/*
 * Holds a desktop player's choices in static values that all scenes share, with the store as their
 * lasting copy. Loadsaved fills them as a scene wakes, and each setter stores its change at once
 * and puts it in force.
 */
#include "game/menus/Desktopsettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/platform/Prefs.h"
#include "game/menus/Settingspage.h"

#include <cmath>

namespace kestrel {

using namespace engine;

ActionMap defaultActionKeys() {
    using D = Desktopsettings;
    ActionMap map;
    map.define(D::kJump, "JUMP OUT", KeyCode::Space);
    map.define(D::kCrouch, "CROUCH", KeyCode::C);
    map.define(D::kProne, "PRONE", KeyCode::X);
    map.define(D::kZoom, "ZOOM", KeyCode::Z);
    map.define(D::kGun, "GUN / FISTS", KeyCode::Q);
    map.define(D::kGrenade, "GRENADE", KeyCode::G);
    map.define(D::kMedkit, "MEDKIT", KeyCode::H);
    map.define(D::kRefill, "HEALTH REFILL", KeyCode::R);
    map.define(D::kVehicle, "GET IN / OUT", KeyCode::E);
    map.define(D::kCallcar, "CALL CAR", KeyCode::V);
    map.define(D::kPause, "PAUSE", KeyCode::P);
    return map;
}

void Desktopsettings::Awake() { Loadsaved(); }

void Desktopsettings::Loadsaved() {
    Invertlook = Prefs::getInt(kInvertlook, 0) != 0;
    // Stored as a percentage and clamped before use: 250 gives 1.0, -5 gives 0, and a missing
    // entry gives full volume.
    Mastervolume = float(math::clamp(Prefs::getInt(kMastervolume, 100), 0, 100)) / 100.0f;
    Keys.load(Prefs::getString(kKeybindings));
    Applyvolume();
    if (!FullscreenApplied) {
        FullscreenApplied = true;
        // Without a saved choice the window is left as it is.
        if (Prefs::hasKey(kFullscreen)) Input::setFullscreen(Savedfullscreen());
    }
}

bool Desktopsettings::Savedfullscreen() { return Prefs::getInt(kFullscreen, 0) != 0; }

// Mute only overrides the listener; Mastervolume keeps its value, so sound returns at the old
// level.
void Desktopsettings::Applyvolume() { AudioListener::setVolume(Settingspage::IsMute ? 0.0f : float(Mastervolume)); }

void Desktopsettings::Setinvertlook(bool on) {
    Invertlook = on;
    Prefs::setInt(kInvertlook, on ? 1 : 0);
}

void Desktopsettings::Setmastervolume(float volume) {
    // Rounded to a whole percentage first, so memory and store agree: 0.456 becomes 46 and then
    // 0.46, just as the next load reads it.
    const int percent = math::clamp(int(std::lround(volume * 100.0f)), 0, 100);
    Prefs::setInt(kMastervolume, percent);
    Mastervolume = float(percent) / 100.0f;
    Applyvolume();
}

void Desktopsettings::Setfullscreen(bool on) {
    Prefs::setInt(kFullscreen, on ? 1 : 0);
    Input::setFullscreen(on);
}

bool Desktopsettings::Rebind(std::string_view action, KeyCode key) {
    // A refused key leaves the stored bindings untouched.
    if (!Keys.bind(action, key)) return false;
    Prefs::setString(kKeybindings, Keys.save());
    return true;
}

void Desktopsettings::Resetkeys() {
    Keys.resetToDefaults();
    Prefs::setString(kKeybindings, Keys.save());
}

}  // namespace kestrel
