#pragma once
// The battle the benchmarks measure: the 100-combatant mission on a fixed seed, with the
// navigation cache kept between runs, and ground bots placed at once.
#include "content/Content.h"
#include "content/bots/BotPrefabs.h"
#include "engine/runtime/Engine.h"
#include "game/ProcessState.h"
#include "game/match/UIcontrol.h"

#include <filesystem>

namespace kestrel::bench {

/// Fresh process state and the engine settings every battle benchmark uses.
inline engine::EngineConfig battleConfig() {
    resetProcessState();
    engine::EngineConfig config;
    config.seed = 7;
    config.cacheDir = std::filesystem::temp_directory_path() / "kestrel-bench-cache";
    return config;
}

/// Enters the battle scene of a content-registered engine and puts `bots` bots on the ground.
inline void enterBattle(engine::Engine& engine, int bots) {
    UIcontrol::Levelselected = 3;
    engine.loadSceneNow(content::kMainScene);
    engine.runFrames(2);
    content::placeGroundBots(bots);
}

}  // namespace kestrel::bench
