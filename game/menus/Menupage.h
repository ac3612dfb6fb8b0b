#pragma once
// The main menu page.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"

namespace kestrel {

class Menupage : public OneInstance<Menupage> {
public:
    /// The main menu has been shown once in this run.
    static inline ProcessValue<bool> Isstarted{false};
    /// A mission was chosen in this run: entering the menu again opens the mission list.
    static inline ProcessValue<bool> IsFromChallengespage{false};

    /// The full-screen background every page shares, and its three pictures.
    engine::Ref<engine::Image> Bgimage;
    engine::SpritePtr Normlabg, Levelsbg, Upgradebg;
    /// The menu music and the selection music; pages switch by muting one.
    engine::Ref<engine::AudioSource> AudiosourceMenu, Selectionaudiosource;
    /// The click every page plays through Playbuttonsound.
    engine::Ref<engine::AudioSource> Butttonsound;
    engine::Ref<engine::GameObject> Loadingset;

    /// Publishes the page and runs the first-launch initialisation of the saved keys, so every
    /// entry into the menu scene finds them.
    void Awake() override;

    void Menupageup();
    void BganimStatus(bool status, float r, float g, float b, float a);
    /// Plays the click of the menu instance, when there is one.
    static void Playbuttonsound();
};

}  // namespace kestrel
