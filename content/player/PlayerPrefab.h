#pragma once
// The player characters: "Players/MainPlayer1" to "Players/MainPlayer4".
namespace kestrel::content {

inline constexpr int kPlayerCharacters = 4;

/// Registers the player prefabs with the running engine.
void registerPlayerPrefabs();

}  // namespace kestrel::content
