#pragma once
// What a desktop player sets beyond sound and look sensitivity: invert look, the master volume,
// full screen and the key of every HUD action. Saved in the store; the component puts the saved
// values in force as its scene wakes, so they hold from a scene's first frame.
#include "engine/core/Component.h"
#include "engine/input/ActionMap.h"
#include "game/ProcessState.h"

#include <string_view>

namespace kestrel {

/// Every HUD action bound to its default key.
engine::ActionMap defaultActionKeys();

class Desktopsettings : public engine::Component {
public:
    // The store's keys.
    static constexpr std::string_view kInvertlook = "InvertlookKestrel";      // int 0/1
    static constexpr std::string_view kMastervolume = "MastervolumeKestrel";  // int, percent
    static constexpr std::string_view kFullscreen = "FullscreenKestrel";      // int 0/1
    static constexpr std::string_view kKeybindings = "KeybindingsKestrel";    // ActionMap::save()

    // The HUD's actions, named as its buttons are.
    static constexpr std::string_view kJump = "Jump";
    static constexpr std::string_view kCrouch = "Crouch";
    static constexpr std::string_view kProne = "Prone";
    static constexpr std::string_view kZoom = "Zoom";
    static constexpr std::string_view kGun = "Gun";
    static constexpr std::string_view kGrenade = "Grenade";
    static constexpr std::string_view kMedkit = "Medkit";
    static constexpr std::string_view kRefill = "Refill";
    static constexpr std::string_view kVehicle = "Getin";
    static constexpr std::string_view kCallcar = "Callcar";
    static constexpr std::string_view kPause = "Pause";

    /// The look's vertical movement turned over.
    static inline ProcessValue<bool> Invertlook{false};
    /// 0..1, what the listener plays at while the sound is on.
    static inline ProcessValue<float> Mastervolume{1.0f};
    /// Every action bound to its default key until the saved bindings are read.
    static inline ProcessValue<engine::ActionMap> Keys{defaultActionKeys()};

    void Awake() override;

    /// Reads the store into the values above (a damaged binding falls back to its default) and
    /// puts the volume in force; the full-screen switch only at the first call of a run, so a
    /// switch made with F11 holds through the scenes.
    static void Loadsaved();
    static void Setinvertlook(bool on);
    static void Setmastervolume(float volume);
    static void Setfullscreen(bool on);
    static bool Savedfullscreen();
    /// The sound's on/off and the master volume together.
    static void Applyvolume();
    /// Binds and stores; false when the key cannot be bound.
    static bool Rebind(std::string_view action, engine::KeyCode key);
    static void Resetkeys();

private:
    static inline ProcessValue<bool> FullscreenApplied{false};
};

}  // namespace kestrel
