#pragma once
// What the island looks like: terrain chunks coloured by height and slope, the sea plane, and
// the buildings and props merged into a few meshes per area, so the battle scene stays within a
// couple of hundred draw calls.
#include "engine/physics/TerrainCollider.h"

namespace kestrel::content::island {

/// Cells along each side of one terrain chunk mesh (and of one merged area of buildings).
inline constexpr int kChunkCells = 32;

/// Adds the meshes as children of the terrain's object ("TerrainChunk r c", layer 0), a "Sea"
/// plane (water layer) and "Structures r c" objects (layer 0) under a "Scenery" root. The meshes
/// are built once and shared by every match.
void buildLook(const engine::TerrainCollider& terrain);

}  // namespace kestrel::content::island
