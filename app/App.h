#pragma once
// Runs the game for the command line.
#include "app/CommandLine.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace kestrel::app {

/// The seed a run plays without --seed where it must repeat: headless runs (tests, reports) and
/// screenshots.
inline constexpr std::uint64_t kDefaultSeed = 1;

/// The seed the match plays: --seed when given; otherwise a fresh one from the system's entropy
/// source for a game in the window (every launch a new match, shown so it can be replayed), and
/// kDefaultSeed for a headless run or a screenshot.
std::uint64_t matchSeed(const Options& options, bool windowed);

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
    /// The tutorial's step when the battle was the tutorial ("flight" before the landing), else empty.
    std::string tutorialStep;
    // What the player did (the match's record).
    int shotsFired = 0;
    int shotsHit = 0;
    int grenadesThrown = 0;
    int pickupsTaken = 0;
    int healthKitsUsed = 0;
    int refillsUsed = 0;
    float metresOnFoot = 0.0f;
    float metresByCar = 0.0f;
    float metresSwimming = 0.0f;
    float metresGliding = 0.0f;
    std::string cause;  // why the match ended
    /// Where the player first stood on foot (all 0 when it never landed).
    float landing[3] = {0.0f, 0.0f, 0.0f};
    /// The match state's hash every 60 frames, and at the end of the run.
    std::vector<std::uint64_t> stateHashes;
    std::uint64_t finalHash = 0;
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

/// The whole command line: parses it, then plays in the window or headless. Returns the process
/// exit status: 0 done, 1 what was asked could not be done (a file that cannot be written, no
/// display for a screenshot, no OpenGL), 2 a wrong command line (the reason and the usage go to
/// standard error).
int runCommandLine(const std::vector<std::string>& args, std::ostream& out);

}  // namespace kestrel::app
