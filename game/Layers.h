#pragma once
// The battle's physics layers and the layer masks built from them: every layer number and mask
// the game and its content use is named here, once.
#include "engine/physics/Physics.h"

#include <cstdint>

namespace kestrel {

namespace layers {

/// The island: ground, buildings, props; also the part of a driven car that bots' shots meet.
inline constexpr int kDefault = 0;
/// Never met by queries (pooled effects).
inline constexpr int kIgnoreRaycast = engine::Physics::kIgnoreRaycastLayer;
inline constexpr int kWater = 4;
/// The player's body.
inline constexpr int kPlayer = 8;
/// Ground bots' bodies and looks.
inline constexpr int kBot = 9;
/// The cars' bodies.
inline constexpr int kVehicle = 10;
/// What flies or is thrown (the transport, the board, falling bodies, grenades): left out of the
/// flight and ground probes.
inline constexpr int kThrown = 11;
/// Special surfaces that the player's gun, the follow camera and bots' sight pass through.
inline constexpr int kSpecialSurface = 12;
/// Markers only the minimap camera draws.
inline constexpr int kMinimapIcon = 13;
/// Squad agents' body parts: their projectiles push these with a fixed force.
inline constexpr int kAgentBody = 21;

/// The mask bit of one layer.
constexpr int bit(int layer) { return int(1u << layer); }

}  // namespace layers

namespace layermasks {

using layers::bit;

/// Ground, landing and obstacle probes of gliding and walking bodies (the player's flight, bots'
/// falling bodies, bots on foot and their cover search): all but the player and what flies.
inline constexpr int kProbes = ~(bit(layers::kPlayer) | bit(layers::kThrown));
/// A bot's line of fire and hit test: shots pass water and cars' bodies.
inline constexpr int kBotFire = ~(bit(layers::kWater) | bit(layers::kVehicle));
/// A bot's sight lines pass cars' bodies and special surfaces.
inline constexpr int kBotSight = ~(bit(layers::kVehicle) | bit(layers::kSpecialSurface));
/// The player's shots pass water, the player's own body and special surfaces.
inline constexpr int kPlayerFire = ~(bit(layers::kWater) | bit(layers::kPlayer) | bit(layers::kSpecialSurface));
/// What pulls the follow camera in: all but water, the player, what flies (a shell flying past
/// must not jolt the view) and special surfaces.
inline constexpr int kCameraObstacles =
    ~(bit(layers::kWater) | bit(layers::kPlayer) | bit(layers::kThrown) | bit(layers::kSpecialSurface));
/// Where the navigation mesh is baked from: the island and the water's top.
inline constexpr int kNavigationGround = bit(layers::kDefault) | bit(layers::kWater);

/// What the player's camera draws: all but the minimap's markers; zoomed in, not the player either.
inline constexpr std::uint32_t kPlayerView = ~std::uint32_t(bit(layers::kMinimapIcon));
inline constexpr std::uint32_t kPlayerZoomedView = ~std::uint32_t(bit(layers::kMinimapIcon) | bit(layers::kPlayer));
/// What the minimap camera draws: the island, the sea and the markers.
inline constexpr std::uint32_t kMinimapView =
    std::uint32_t(bit(layers::kDefault) | bit(layers::kWater) | bit(layers::kMinimapIcon));

}  // namespace layermasks

}  // namespace kestrel
