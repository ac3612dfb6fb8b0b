#pragma once
// The game's process-wide static state (selected mission, weapon, character and vehicle, pause
// flag, match counters, loading target, menu flags), as a fresh launch of the app has it.
namespace kestrel {

/// Puts every process-wide static back to its launch value. The app starts that way; tests call
/// this to begin from a fresh launch.
void resetProcessState();

}  // namespace kestrel
