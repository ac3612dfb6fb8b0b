#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace kestrel::app {
namespace {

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
           "  --report FILE     headless: also write the summary to FILE as JSON\n"
           "  --frames N        headless: stop after N frames (60 a second) and print the match state;\n"
           "                    windowed with --screenshot: the frame to save (default 120)\n"
           "  --mission 1|2|3   mission to play: 25, 50 or 100 combatants (default 2)\n"
           "  --seed N          seed of the random generator (default 1): same seed, same match\n"
           "  --data-dir DIR    where saved progress lives (default $XDG_DATA_HOME/kestrel), and\n"
           "                    cached navigation meshes (DIR/cache; default $XDG_CACHE_HOME/kestrel)\n"
           "  --bots N          place N bots (0 to 500) on the island at the start instead of the\n"
           "                    transport's drops (soak runs and benchmarks)\n"
           "  --dev             developer shortcuts (left Control wins the match)\n"
           "  --screenshot FILE in the window, save a PNG of frame N (--frames, default 120) and exit\n"
           "  --no-instancing   in the window, draw every mesh renderer on its own (to measure)\n"
           "  --help            show this text\n";
}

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

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--dev") {
            o.dev = true;
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty()) return {std::nullopt, "--data-dir needs a directory"};
            o.dataDir = *v;
        } else if (arg == "--seed") {
            const std::string* v = value();
            if (!v || !parseNumber<std::uint64_t>(*v, o.seed, 0, std::numeric_limits<std::uint64_t>::max()))
                return {std::nullopt, "--seed needs a whole number of 0 or more"};
        } else if (arg == "--mission") {
            const std::string* v = value();
            if (!v || !parseNumber<int>(*v, o.mission, 1, 3)) return {std::nullopt, "--mission needs 1, 2 or 3"};
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (!v || !parseNumber<int>(*v, o.frames, 1, 100000000))
                return {std::nullopt, "--frames needs a whole number of 1 or more"};
            o.framesGiven = true;
        } else if (arg == "--max-seconds") {
            const std::string* v = value();
            if (!v || !parseNumber<int>(*v, o.maxSeconds, 1, 86400))
                return {std::nullopt, "--max-seconds needs a whole number from 1 to 86400"};
        } else if (arg == "--report") {
            const std::string* v = value();
            if (!v || v->empty()) return {std::nullopt, "--report needs a file name"};
            o.report = *v;
        } else if (arg == "--bots") {
            const std::string* v = value();
            if (!v || !parseNumber<int>(*v, o.bots, 0, 500)) return {std::nullopt, "--bots needs a whole number from 0 to 500"};
        } else if (arg == "--screenshot") {
            const std::string* v = value();
            if (!v || v->empty()) return {std::nullopt, "--screenshot needs a file name"};
            o.screenshot = *v;
        } else if (arg == "--no-instancing") {
            o.instancing = false;
        } else {
            return {std::nullopt, "unknown option '" + arg + "'"};
        }
    }
    return {o, {}};
}

}  // namespace kestrel::app
