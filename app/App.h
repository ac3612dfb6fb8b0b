#pragma once
// Runs the game for the command line.
#include "app/CommandLine.h"

#include <iosfwd>

namespace kestrel::app {

/// Plays a headless run: boots the first scene, goes through the menu into the battle, runs the
/// frames and writes the match controller's state to out. Returns the process exit status.
int runHeadless(const Options& options, std::ostream& out);

/// Why no window can be opened now, or empty when one can.
std::string windowUnavailableReason();

}  // namespace kestrel::app
