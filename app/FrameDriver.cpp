#include "app/FrameDriver.h"

#include "content/Content.h"
#include "content/bots/BotPrefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/Matchrecord.h"
#include "game/flight/Trammovement.h"
#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"
#include "game/services/AdManager.h"
#include "game/services/WelcomeGiftPage.h"

namespace kestrel::app {

using namespace engine;

FrameDriver::FrameDriver(Engine& engine, const Options& options, bool windowed)
    : engine_(engine), options_(options), windowed_(windowed) {}

void FrameDriver::step() {
    engine_.frame();
    afterFrame();
}

void FrameDriver::step(std::int64_t realDeltaUs) {
    engine_.frame(realDeltaUs);
    afterFrame();
}

void FrameDriver::afterFrame() {
    // The listener sits on the main camera: positional sounds fade with their distance from it.
    if (windowed_) {
        if (const Camera* ear = Camera::main()) engine_.audio().update(ear->transform().position());
    }
    // A headless or screenshot run has nobody to tap the first launch's welcome gift, and no one
    // to look at the start-up screen: the gift is claimed as it shows and the menu opens at once.
    if (!windowed_ || !options_.screenshot.empty()) {
        WelcomeGiftPage* gift = WelcomeGiftPage::instance;
        if (gift && gift->isOpen()) gift->claimBtnClick();
        AdManager* ads = AdManager::instance;
        if (!menuAsked_ && ads && !ads->IsMenuLoaded && !(gift && gift->isOpen()) &&
            SceneManager::activeScene().buildIndex() == content::kServicesSceneIndex) {
            menuAsked_ = true;
            ads->OpenMenuScene(0.0f, false);
        }
    }
    // The menus lead to the battle through their pages and the loading screen. Runs that play a
    // battle at once (headless, screenshots, --mission, --bots) go straight on from the menu's
    // first frame (the app settles at boot whether that battle is the tutorial; the saved flags
    // stay as they are). --scene
    // opens the scene it names instead.
    // Back in the menu after a battle (its result page's NEXT): on into the next one.
    if (SceneManager::activeScene().name() == content::kMainScene) enteredBattle_ = false;
    if (!enteredBattle_ && SceneManager::activeScene().name() == content::kMenuScene) {
        enteredBattle_ = true;
        if (!options_.scene.empty()) {
            if (options_.scene != content::kMenuScene) SceneManager::loadScene(options_.scene);
        } else if (playsStraightIntoBattle(options_)) {
            Loadinganim::Levelname = content::kMainScene;
            SceneManager::loadSceneAsync(Loadinganim::Levelname);
        }
    }
    // Bots placed straight onto the island once the battle has started (the frame after the scene
    // arrives, when the transport's start-up has set its counters).
    if (!UIcontrol::Obj) battle_ = nullptr;
    if (UIcontrol::Obj != battle_) battleFrames_ = 0;
    if (battleFrames_ <= 1 && options_.bots >= 0 && Trammovement::Obj && UIcontrol::Obj) {
        if (++battleFrames_ == 2) content::placeGroundBots(options_.bots);
    }
    if (UIcontrol::Obj && UIcontrol::Obj != battle_) {
        battle_ = UIcontrol::Obj;
        battleStartUs_ = engine_.unscaledTimeUs();
        // The record of what the player does, and the autopilot that does it when asked.
        GameObject* watcher = GameObject::create("Matchrecord");
        watcher->addComponent<Matchrecord>();
        if (options_.autoplay) {
            Autopilot::Skill = options_.skill;
            watcher->addComponent<Autopilot>()->Seed = options_.seed.value_or(1);
        }
    }
}

}  // namespace kestrel::app
