#pragma once
// The kestrel command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::app {

struct Options {
    bool help = false;
    bool headless = false;
    std::filesystem::path dataDir;      // empty: the default data directory
    std::optional<std::uint64_t> seed;  // empty: not given (see matchSeed in App.h)
    int mission = 2;
    int frames = 1200;  // headless: a cap on the frames, when --frames is given
    bool dev = false;
    bool offline = false;    // the network reads as unreachable, whatever the machine's state
    std::string screenshot;  // windowed: save the frame after --frames frames and exit
    bool framesGiven = false;
    int maxSeconds = 1800;         // headless: the match ends here at the latest (simulated seconds)
    std::filesystem::path report;  // headless: the summary as JSON, written here
    int bots = -1;                 // >= 0: place this many bots on the island as the battle starts
    bool instancing = true;        // windowed: renderers sharing a mesh draw in one call
    bool tutorial = false;         // play the tutorial battle, whatever the saved flag says
    bool ads = true;               // the ad networks are on
    std::string servicesHost;      // the remote documents' host; empty: the data directory's file, if any
    bool missionGiven = false;     // --mission was on the command line
    std::string scene;             // --scene: open this scene instead of the menus
    bool autoplay = false;         // the autopilot plays the player's side
    int skill = 3;                 // the autopilot's skill, 0 to 3
    bool stateHash = false;        // print the match state's hash at the end
    std::filesystem::path map;     // headless: a picture of the match from above, written here
};

struct ParseResult {
    std::optional<Options> options;  // empty when the command line is wrong
    std::string error;               // what was wrong, for the user
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
/// Whether the run skips the menus and plays a battle at once: headless runs, screenshots,
/// --mission and --bots (unless --scene names another scene).
bool playsStraightIntoBattle(const Options& options);
/// Where baked navigation meshes are kept: $XDG_CACHE_HOME/kestrel, else ~/.cache/kestrel (a
/// relative XDG_CACHE_HOME is ignored); empty when neither can be found.
std::filesystem::path defaultCacheDir();
std::string usage();

}  // namespace kestrel::app
