#pragma once
// The battle island: a 1 km height-field terrain with hills, a shore and the sea around it,
// buildings and props, the water surface and the border walls. Its layout is fixed (a content
// seed, not the match seed), so every match is played on the same island.
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/Layers.h"

#include <vector>

namespace kestrel::engine {
class TerrainCollider;
}

namespace kestrel::content::island {

// Terrain grid: 257 x 257 points, 4 m apart, point (0, 0) at (kOriginX, ?, kOriginZ).
inline constexpr int kPoints = 257;
inline constexpr float kCell = 4.0f;
inline constexpr float kOriginX = -512.0f;
inline constexpr float kOriginZ = -12.0f;
inline constexpr float kExtent = kCell * float(kPoints - 1);  // 1024 m
/// The visible sea level, and the top of the solid water surface under it: a swimmer stands on
/// that surface, so its depth puts the swimming body at the visible surface, head out.
inline constexpr float kSeaLevel = 0.0f;
inline constexpr float kSwimDepth = 0.75f;
inline constexpr float kWaterSurface = kSeaLevel - kSwimDepth;

/// The lake inland, north-east of the landing clearing: a bowl in the hills with a level of its
/// own and the same solid surface under it.
struct Lake {
    engine::Vec3 centre;  // on the water's visible surface
    float radius;         // the shore line
    float depth;          // of the bowl's deepest point below the surface
};
const Lake& lake();

// The island's physics layers.
inline constexpr int kDefaultLayer = layers::kDefault;
inline constexpr int kWaterLayer = layers::kWater;

/// Terrain height at a world point (the height function the grid samples).
float terrainHeight(float x, float z);

struct Box {
    engine::Vec3 centre;  // world centre
    engine::Vec3 size;
    float yaw = 0.0f;  // degrees
};

/// Buildings and props, in placement order (fixed).
const std::vector<Box>& buildings();
const std::vector<Box>& props();

/// A clear, level spot on land near the island's middle (nothing built within 30 m).
engine::Vec3 openGround();

/// The parents of the island's obstacles, in placement order of buildings() and props(), and the
/// ground they stand on.
struct Built {
    engine::Transform* buildings = nullptr;
    engine::Transform* props = nullptr;
    const engine::TerrainCollider* terrain = nullptr;
};

/// Builds the island's objects in the scene being built: "Terrain", "Water" (the sea's), "Lake"
/// (its water), "Borders" (four walls tagged "Border"), "Buildings", "Props".
Built build();

}  // namespace kestrel::content::island
