#pragma once
// Runs the game for the command line.
#include "app/CommandLine.h"

#include <iosfwd>

namespace kestrel::app {

/// Plays a headless run: boots the first scene, goes through the menu into the battle, runs the
/// frames and writes the match controller's state to out. Returns the process exit status.
int runHeadless(const Options& options, std::ostream& out);

/// Plays in a window until it is closed (or, with --screenshot, until the frame is saved). When
/// no window can be opened it says why and plays the headless run instead.
int runWindowed(const Options& options, std::ostream& out);

}  // namespace kestrel::app
