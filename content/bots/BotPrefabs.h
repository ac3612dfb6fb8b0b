#pragma once
// The bots' templates: the falling bodies "Initialplayer1" to "Initialplayer12" that leave the
// transport, and the ground bots "AIplayer/Character1" onward that they turn into on landing.
#include "content/world/Island.h"
#include "engine/math/Math.h"

namespace kestrel::content {

inline constexpr int kFallingBodyTemplates = 12;
inline constexpr int kBotCharacters = 6;
/// Height of a ground bot's root (its navigation agent) above the ground: the hips, so that
/// other bots' sight lines meet its body.
inline constexpr float kBotBaseOffset = 0.9f;

void registerBotPrefabs();

/// The battle scene's navigation: the surface over the play area, jump links between roofs and
/// the ground, and cover points beside props and buildings. Call after the island is built.
void buildBattleNavigation(const island::Built& built);

/// Puts `count` ground bots on the island at once, at spots drawn from the match's random
/// generator (soak runs, benchmarks and tests place bots this way instead of dropping them).
void placeGroundBots(int count);
/// Drops `count` falling bodies from `height` above random spots of the island.
void dropFallingBodies(int count, float height);

}  // namespace kestrel::content
