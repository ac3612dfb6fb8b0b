#pragma once
// Runs the game for the command line.
#include "app/CommandLine.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace kestrel::app {

/// How a headless match went.
struct MatchSummary {
    int mission = 0;
    std::uint64_t seed = 0;
    std::string result = "no match";  // "won", "lost", "time cap", or "no match" (never reached the battle)
    float survived = 0.0f;
    int eliminations = 0;
    int playerEliminations = 0;
    int botsLeft = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
};

/// Plays a headless match: boots the first scene, goes through the menu into the battle and plays
/// until the result page, the time cap or (when given) the frame count. With --frames the match
/// controller's state is written to out first.
MatchSummary playHeadlessMatch(const Options& options, std::ostream& out);

/// The headless run of the command line: the match, its summary line on out and the report file.
/// Returns the process exit status.
int runHeadless(const Options& options, std::ostream& out);

/// The window lost the focus: a captured mouse is let go and a running match waits on its pause
/// panel.
void windowFocusLost();

/// Plays in a window until it is closed (or, with --screenshot, until the frame is saved). When
/// no window can be opened it says why and plays the headless run instead.
int runWindowed(const Options& options, std::ostream& out);

}  // namespace kestrel::app
