#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kestrel::engine {
namespace {

struct LogState {
    std::mutex mutex;                                 // web requests finish on worker threads and may log from there
    std::atomic<LogLevel> threshold{LogLevel::Info};  // read without the lock on every call
    bool console = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "";
}

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, or cut short), and
// 0 for a control character other than tab and newline (a NUL would cut the console line short,
// an escape sequence would drive the terminal).
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x20) return lead == '\t' || lead == '\n' ? 1 : 0;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// Lines can carry bytes from damaged files or the network; the console and the sinks should get
// text, so each byte that is not part of well-formed UTF-8 (or is a control character other than
// tab and newline) becomes \xNN. Returns false, leaving `out` alone, when there is nothing to
// escape: the usual case, which costs no allocation.
bool escapeBytes(std::string_view line, std::string& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t n = sequenceLength(line.substr(i));
        if (n == 0) break;
        i += n;
    }
    if (i == line.size()) return false;
    out.assign(line.substr(0, i));
    while (i < line.size()) {
        const std::size_t n = sequenceLength(line.substr(i));
        if (n == 0) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(line[i]));
            ++i;
        } else {
            out.append(line.substr(i, n));
            i += n;
        }
    }
    return true;
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    if (level < s.threshold || level == LogLevel::Off) return;
    std::string escaped;
    if (escapeBytes(line, escaped)) line = escaped;
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.console) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(line.size()), line.data());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, line);
}

void Log::setThreshold(LogLevel level) { state().threshold = level; }

LogLevel Log::threshold() { return state().threshold; }

void Log::setConsole(bool on) {
    std::lock_guard lock(state().mutex);
    state().console = on;
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    int id = state().nextId++;
    state().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    std::erase_if(state().sinks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace kestrel::engine
