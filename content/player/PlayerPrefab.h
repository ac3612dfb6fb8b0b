#pragma once
// The player characters: "Players/MainPlayer1" to "Players/MainPlayer4".
#include "engine/render/RenderTexture.h"

namespace kestrel::content {

inline constexpr int kPlayerCharacters = 4;

/// Registers the player prefabs with the running engine.
void registerPlayerPrefabs();

/// What the player's overhead map camera draws into and the HUD's minimap shows; one picture
/// shared by every player prefab, since only one player plays at a time.
const engine::RenderTexturePtr& minimapTexture();

}  // namespace kestrel::content
