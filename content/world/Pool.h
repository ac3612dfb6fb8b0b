#pragma once
// The battle scene's shared pool: its templates (impacts, marks, tracer, explosion, board crash,
// hand grenade) and the pool object with its entries by number.
namespace kestrel::content {

/// Registers the pool's templates as prefabs.
void registerPoolPrefabs();
/// Builds the pool object ("Poolmanager") in the scene being built.
void buildPool();

}  // namespace kestrel::content
