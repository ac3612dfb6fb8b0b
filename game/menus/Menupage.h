#pragma once
// The main menu page. It also holds what every page of the menu scene shares: the background
// picture, the two music loops, the click sound and the loading overlay.
#include "engine/anim/Animator.h"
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

    /// Seconds a page takes to go once it has been sent out.
    static constexpr float kPageOutDelay = 1.0f;

    engine::Ref<engine::Animator> Setanim;
    /// The animated background: its animator is switched on and off, its image tinted.
    engine::Ref<engine::Image> Bganim;
    engine::Ref<engine::AudioSource> AudiosourceMenu;
    engine::Ref<engine::AudioSource> Selectionaudiosource;
    /// The full-screen background shared by every page, and its three pictures.
    engine::Ref<engine::Image> Bgimage;
    engine::SpritePtr Normlabg, Levelsbg, Upgradebg;
    engine::Ref<engine::GameObject> Loadingset;
    engine::Ref<engine::AudioSource> Butttonsound;
    engine::Vec4 Colorvalue{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::GameObject> Menuset;

    /// Publishes the page and runs the first-launch initialisation of the saved keys, so every
    /// entry into the menu scene finds them.
    void Awake() override;
    void Start() override;

    void Menupageup();
    void MenupageDown();
    /// The play button: to the mission selection.
    void ShowChallengespage();
    /// To the weapon page.
    void ShowUpgradenow();
    /// Opens the settings overlay over the menu.
    void ShowSettingsnow();
    void Showleaderboard();
    void Showachievements();
    /// The more-games page of the web view (a browser page on the desktop); a toast while the
    /// remote configuration has given no page.
    void Showmoregames();
    static constexpr const char* kNoMoreGamesMessage = "More games are not available right now";
    void BganimStatus(bool status, float r, float g, float b, float a);
    void BganimStatus(bool status, const engine::Vec4& color) {
        BganimStatus(status, color.x, color.y, color.z, color.w);
    }
    /// Shows the shared background with one of its pictures (hidden when visible is false).
    void Showbackground(bool visible, const engine::SpritePtr& picture);
    /// Plays the click sound of the menu instance; every page calls it.
    static void Playbuttonsound();
    void Closepopup();
    void Disablenow();
};

}  // namespace kestrel
