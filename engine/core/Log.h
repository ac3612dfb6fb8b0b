#pragma once
// The engine's one log. Lines go to standard error by default; tests and tools can add a sink.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace kestrel::engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes one line at the given level (dropped when below the threshold). Bytes that are not
    /// well-formed UTF-8, and control characters other than tab and newline, are written as \xNN.
    static void write(LogLevel level, std::string_view line);
    /// Lines below this level are dropped. Default: Info.
    static void setThreshold(LogLevel level);
    static LogLevel threshold();
    /// Standard error output on or off (on by default); sinks still receive lines.
    static void setConsole(bool on);
    /// Adds a sink that receives every line at or above the threshold; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);

    template <typename... Args>
    static void debug(fmt::format_string<Args...> f, Args&&... args) {
        if (threshold() <= LogLevel::Debug) write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void info(fmt::format_string<Args...> f, Args&&... args) {
        if (threshold() <= LogLevel::Info) write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void warning(fmt::format_string<Args...> f, Args&&... args) {
        if (threshold() <= LogLevel::Warning) write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void error(fmt::format_string<Args...> f, Args&&... args) {
        if (threshold() <= LogLevel::Error) write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace kestrel::engine
