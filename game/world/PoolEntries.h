#pragma once
// The shared pool's entries (Poolmanager::GetPoolobject), named once: what the game takes by
// number and content fills with templates (content/world/Pool.cpp). Entries not named here stay
// empty; requests for them return none.
namespace kestrel::pool {

/// A hit on a body: the player's shots on bots, bots' shots on bots.
inline constexpr int kFleshImpact = 0;
/// Dust and chips on untagged surfaces; the spark of bots' shots and tracers.
inline constexpr int kSurfaceImpact = 1;
/// The player's shots on a car's body.
inline constexpr int kMetalImpact = 2;
/// The mark a player's shot leaves beside its impact.
inline constexpr int kBulletHole = 4;
/// The visible tracer of a bot's shot at the player.
inline constexpr int kBotTracer = 5;
inline constexpr int kExplosion = 15;
/// The hoverboard's crash.
inline constexpr int kBoardCrash = 16;
inline constexpr int kHandGrenade = 18;
/// Entries the pool holds (the highest named one + 1).
inline constexpr int kEntries = 19;

}  // namespace kestrel::pool
