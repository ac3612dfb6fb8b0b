#pragma once
// The mark on the crosshair that tells the player a shot of theirs struck a combatant: shown for
// a moment on each hit, with its own sound. The gun calls it; the mark's look, its sound and how
// long it stays are the HUD's content. The component sits on an object that is always shown;
// the mark is a child it shows and hides.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/OneInstance.h"

namespace kestrel {

class Hitmarker : public OneInstance<Hitmarker> {
public:
    engine::Ref<engine::GameObject> Marker;
    engine::Ref<engine::AudioSource> Soundsource;
    engine::AudioClipPtr Hitsound;
    /// Seconds of game time the mark stays after the latest hit.
    float Showtime = 0.15f;

    void Awake() override;
    /// A shot struck: show the mark (again from the start) and play the sound.
    void Showhit();
    void Hidehit();
};

}  // namespace kestrel
