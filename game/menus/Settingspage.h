#pragma once
// The settings overlay over the main menu: sound on or off (for the rest of the run, in every
// scene) and the look sensitivity.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"

namespace kestrel {

class Settingspage : public OneInstance<Settingspage> {
public:
    /// Sound switched off: the listener volume is 0 while set.
    static inline ProcessValue<bool> IsMute{false};

    engine::Ref<engine::Animator> Setanim;
    /// The two toggle buttons; the one shown is the action the player can take.
    engine::Ref<engine::GameObject> Soundon;
    engine::Ref<engine::GameObject> Soundoff;

    void Awake() override;

    void Settingsup();
    void SettingsDown();
    void ShowMenunow() { SettingsDown(); }
    void Soundonfunc();
    void Soundofffunc();
    void CheckSoundStatus();
    void Disablenow();
};

}  // namespace kestrel
