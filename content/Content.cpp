/*
 * Hands an engine the game's four scenes, each under a name and a build index, then registers the
 * prefabs their content draws on.
 */
#include "content/Content.h"

#include "content/Scenes.h"
#include "content/bots/BotPrefabs.h"
#include "content/player/CarPrefabs.h"
#include "content/player/PlayerPrefab.h"
#include "content/world/Pickups.h"
#include "content/world/Pool.h"
#include "engine/runtime/Engine.h"

namespace kestrel::content {

void registerContent(engine::Engine& engine) {
    engine.registerScene(kServicesScene, kServicesSceneIndex, buildServicesScene);
    engine.registerScene(kMenuScene, kMenuSceneIndex, buildMenuScene);
    // A list of steps rather than one function, so a background load can spread the building over
    // frames.
    engine.registerScene(kMainScene, kMainSceneIndex, mainSceneSteps());
    engine.registerScene(kDemoScene, kDemoSceneIndex, buildDemoScene);
    registerPoolPrefabs();
    registerPlayerPrefabs();
    registerBotPrefabs();
    pickups::registerPickupPrefabs();
    registerCarPrefabs();
}

}  // namespace kestrel::content
