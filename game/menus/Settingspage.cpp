#include "game/menus/Settingspage.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/Prefs.h"
#include "game/menus/Menupage.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

using namespace engine;

const std::string Settingspage::Mastervolume = "MenuMastervolume";

void Settingspage::Awake() {
    publish();
    // The saved volume holds from the first scene the menu opens into.
    Applyvolume();
    gameObject().setActive(false);
}

float Settingspage::Savedmastervolume() {
    if (!Prefs::hasKey(Mastervolume)) return 1.0f;
    return float(std::clamp(Prefs::getInt(Mastervolume), 0, 100)) / 100.0f;
}

void Settingspage::Setmastervolume(float volume) {
    Prefs::setInt(Mastervolume, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)));
    Applyvolume();
}

void Settingspage::Applyvolume() { AudioListener::setVolume(IsMute ? 0.0f : Savedmastervolume()); }

void Settingspage::Settingsup() {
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
    Applyvolume();
}

}  // namespace kestrel
