#include "app/FrameDriver.h"

#include "content/Content.h"
#include "content/bots/BotPrefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/Matchrecord.h"
#include "game/flight/Trammovement.h"
#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"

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
    // The menu's pages lead to the battle through the loading screen; until they exist, go
    // straight there.
    // Back in the menu after a battle (its result page's NEXT): on into the next one.
    if (SceneManager::activeScene().name() == content::kMainScene) enteredBattle_ = false;
    if (!enteredBattle_ && SceneManager::activeScene().name() == content::kMenuScene) {
        enteredBattle_ = true;
        Loadinganim::Levelname = content::kMainScene;
        SceneManager::loadSceneAsync(Loadinganim::Levelname);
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
