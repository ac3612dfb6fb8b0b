/*
 * Opens and closes the settings overlay and switches sound at the listener, with the static IsMute
 * recording the choice that CheckSoundStatus turns into the button shown. Opening and closing
 * share the timer named Disablenow, which hides the overlay once the closing delay has run.
 */
#include "game/menus/Settingspage.h"

#include "engine/audio/AudioSource.h"
#include "game/menus/Desktopsettings.h"
#include "game/menus/Menupage.h"

namespace kestrel {

using namespace engine;

void Settingspage::Awake() {
    publish();
    gameObject().setActive(false);
}

void Settingspage::Settingsup() {
    // Without this, a close less than kPageOutDelay ago would still hide the reopened overlay.
    cancelInvoke("Disablenow");
    gameObject().setActive(true);
    if (Animator* anim = Setanim.get()) anim->setTrigger("Setin");
    CheckSoundStatus();
}

void Settingspage::SettingsDown() {
    if (Animator* anim = Setanim.get()) anim->setTrigger("Setout");
    invoke("Disablenow", Menupage::kPageOutDelay, [this] { Disablenow(); });
    Menupage::Playbuttonsound();
}

void Settingspage::Disablenow() { gameObject().setActive(false); }

void Settingspage::CheckSoundStatus() {
    if (GameObject* on = Soundon.get()) on->setActive(IsMute);
    if (GameObject* off = Soundoff.get()) off->setActive(!IsMute);
    Menupage::Playbuttonsound();
}

void Settingspage::Soundofffunc() {
    IsMute = true;
    AudioListener::setVolume(0.0f);
    CheckSoundStatus();
}

void Settingspage::Soundonfunc() {
    IsMute = false;
    CheckSoundStatus();
    Desktopsettings::Applyvolume();
}

}  // namespace kestrel
