/*
 * Turns the words of the command line into Options, or into one message saying what was wrong with
 * them. The words are read once from left to right, each option taking its value from the next
 * word, and the first mistake ends the parse. Rules about combinations wait until every word has
 * been read, so the order of the options does not matter to them. Two helpers answer later
 * questions: whether a run skips the menus, and where cached files go.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace kestrel::app {
namespace {

// Accepts a number only if it is the whole word and lies within min and max. std::from_chars skips
// no spaces and takes no plus sign, and the test of ptr against end refuses leftovers such as
// "12x". An empty word or a value too large for T comes back as an error code. out is written only
// on success.
template <typename T>
bool parseNumber(const std::string& text, T& out, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

// The defaults quoted here are plain text and must be changed by hand together with Options,
// kDefaultSeed in App.h and the screenshot frame of 120 in runWindowed.
std::string usage() {
    return "Usage: kestrel [options]\n"
           "\n"
           "A third-person battle-royale shooter: ride the transport over the island, jump,\n"
           "glide down, loot and fight until no bot is left.\n"
           "\n"
           "Options:\n"
           "  --headless        play one match without window or sound, to its result page or the\n"
           "                    time cap, and print a summary line\n"
           "  --max-seconds N   headless: end the match after N simulated seconds (default 1800)\n"
           "  --report FILE     with --headless: also write the summary to FILE as JSON\n"
           "  --frames N        headless: stop after N frames (60 a second) and print the match state;\n"
           "                    windowed with --screenshot: the frame to save (default 120)\n"
           "  --mission 1|2|3   mission to play: 25, 50 or 100 combatants (default 2); in the window\n"
           "                    it skips the menus and starts that battle at once\n"
           "  --scene NAME      open the scene NAME (Menu, Mainscene, Demoscene) instead of the\n"
           "                    menus' way; with --screenshot, a picture of it\n"
           "  --seed N          seed of the random generator: same seed, same match (default: 1\n"
           "                    headless and with --screenshot; in the window a fresh one, shown\n"
           "                    on the pause panel)\n"
           "  --data-dir DIR    where saved progress lives (default $XDG_DATA_HOME/kestrel), and\n"
           "                    cached navigation meshes (DIR/cache; default $XDG_CACHE_HOME/kestrel)\n"
           "  --bots N          place N bots (0 to 500) on the island at the start instead of the\n"
           "                    transport's drops (soak runs and benchmarks); with 0 the match is\n"
           "                    won 2 s in\n"
           "  --tutorial        play the tutorial battle (headless or windowed), whatever the saved\n"
           "                    progress says; headless it saves nothing when it ends\n"
           "  --dev             developer shortcuts (left Control wins the match)\n"
           "  --offline         play as if the machine had no network connection\n"
           "  --screenshot FILE in the window (not with --headless), save a PNG of frame N (--frames,\n"
           "                    default 120) and exit\n"
           "  --no-instancing   in the window, draw every mesh renderer on its own (to measure)\n"
           "  --no-ads          switch the three ad networks off: no interstitials, no rewarded videos\n"
           "  --services-host URL  the https:// host of the remote configuration documents\n"
           "                    (default: the first line of DIR/services-host; none: nothing fetched)\n"
           "  --autoplay        the autopilot plays the player's side (in the window: a demo)\n"
           "  --skill 0-3       the autopilot's skill (default 3)\n"
           "  --state-hash      print the hash of the match state at the end of the run\n"
           "  --map FILE        with --headless: draw the match from above into FILE (PNG)\n"
           "  --help            show this text\n"
           "\n"
           "Exit status: 0 done; 1 something asked for could not be done (a report or screenshot\n"
           "that cannot be written, no display for a screenshot, no OpenGL); 2 a wrong command line.\n";
}

// A named scene overrules everything else, even --headless. --mission is recognised by its flag,
// since its default of 2 looks the same as a typed 2, and --bots by being 0 or more, so "--bots 0"
// counts while the default of -1 does not.
bool playsStraightIntoBattle(const Options& options) {
    if (!options.scene.empty()) return false;
    return options.headless || options.tutorial || !options.screenshot.empty() || options.missionGiven ||
           options.bots >= 0;
}

// A variable that is set but empty is treated as unset. With XDG_CACHE_HOME=/tmp/c the result is
// /tmp/c/kestrel; with the relative value "c" and HOME=/home/u it is /home/u/.cache/kestrel.
std::filesystem::path defaultCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg != '\0') {
        std::filesystem::path dir(xdg);
        if (dir.is_absolute()) return dir / "kestrel";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".cache" / "kestrel";
    }
    return {};
}

// Returns either options with an empty error or no options and a message, never both. An option
// given twice keeps its last value. Numbers are parsed straight into the Options being built,
// which is harmless on failure because that object is then dropped.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Remembers where the option itself stood, because value() moves i on to the word it takes
        // and needs() must still look at the word right after the option.
        const std::size_t at = i;
        // The next word, unless it is missing or is itself an option ("--report --headless" must
        // not write a report named "--headless").
        auto value = [&]() -> const std::string* {
            // Only two dashes mark an option here, so "-5" is taken as a value and left to the
            // number check to refuse. The pointer returned points into args and stays valid for
            // the whole parse.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return nullptr;
            return &args[++i];
        };
        // What the option needs, and what stood in its place when another option did.
        auto needs = [&](const std::string& what) -> ParseResult {
            // For "--report --headless" this builds "--report needs a file name, not the option
            // '--headless'"; when the word is missing or merely unsuitable, the message ends after
            // the first part.
            std::string error = arg + " needs " + what;
            if (at + 1 < args.size() && args[at + 1].starts_with("--"))
                error += ", not the option '" + args[at + 1] + "'";
            return {std::nullopt, error};
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--dev") {
            o.dev = true;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty()) return needs("a directory");
            o.dataDir = *v;
        } else if (arg == "--seed") {
            const std::string* v = value();
            std::uint64_t seed = 0;
            // The full 64-bit range is allowed. "-1" is refused, not wrapped to a huge seed,
            // because from_chars takes no minus sign for an unsigned type, and
            // 18446744073709551616 is refused as one too many.
            if (!v || !parseNumber<std::uint64_t>(*v, seed, 0, std::numeric_limits<std::uint64_t>::max()))
                return needs("a whole number of 0 or more");
            o.seed = seed;
        } else if (arg == "--mission") {
            const std::string* v = value();
            if (!v || !parseNumber<int>(*v, o.mission, 1, 3)) return needs("1, 2 or 3");
            // Recorded separately because playsStraightIntoBattle must tell a typed 2 from the
            // default.
            o.missionGiven = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (!v || !parseNumber<int>(*v, o.frames, 1, 100000000)) return needs("a whole number of 1 or more");
            // Without this flag the value in frames is not used: a headless run then has no frame
            // limit, and a screenshot is taken at frame 120.
            o.framesGiven = true;
        } else if (arg == "--max-seconds") {
            const std::string* v = value();
            // The upper bound is one day of simulated time.
            if (!v || !parseNumber<int>(*v, o.maxSeconds, 1, 86400)) return needs("a whole number from 1 to 86400");
        } else if (arg == "--report") {
            const std::string* v = value();
            if (!v || v->empty()) return needs("a file name");
            o.report = *v;
        } else if (arg == "--bots") {
            const std::string* v = value();
            // 0 is a real request for an island without bots, which is why "not given" is -1 in
            // Options.
            if (!v || !parseNumber<int>(*v, o.bots, 0, 500)) return needs("a whole number from 0 to 500");
        } else if (arg == "--screenshot") {
            const std::string* v = value();
            if (!v || v->empty()) return needs("a file name");
            o.screenshot = *v;
        } else if (arg == "--tutorial") {
            o.tutorial = true;
        } else if (arg == "--scene") {
            const std::string* v = value();
            if (!v || v->empty()) return needs("a scene name");
            o.scene = *v;
        } else if (arg == "--no-instancing") {
            o.instancing = false;
        } else if (arg == "--no-ads") {
            o.ads = false;
        } else if (arg == "--services-host") {
            const std::string* v = value();
            // Only the prefix is compared, in lower case; whether the host exists is not looked
            // into here.
            if (!v || !v->starts_with("https://")) return needs("an https:// address");
            o.servicesHost = *v;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--skill") {
            const std::string* v = value();
            if (!v || !parseNumber<int>(*v, o.skill, 0, 3)) return needs("0, 1, 2 or 3");
        } else if (arg == "--state-hash") {
            o.stateHash = true;
        } else if (arg == "--map") {
            const std::string* v = value();
            if (!v || v->empty()) return needs("a file name");
            o.map = *v;
        } else {
            // There are no free-standing arguments, so a stray word such as a file name without
            // its option ends up here as well.
            return {std::nullopt, "unknown option '" + arg + "'"};
        }
    }
    // Options that one kind of run would quietly ignore are refused instead.
    if (!o.report.empty() && !o.headless) {
        return {std::nullopt, "--report writes the summary of a headless match: add --headless"};
    }
    if (!o.map.empty() && !o.headless) {
        return {std::nullopt, "--map draws a headless match: add --headless"};
    }
    if (!o.screenshot.empty() && o.headless) {
        return {std::nullopt, "--screenshot saves a picture of the window: it cannot go with --headless"};
    }
    return {o, {}};
}

}  // namespace kestrel::app
