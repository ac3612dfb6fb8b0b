#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace kestrel::engine {
namespace {

struct LogState {
    std::mutex mutex;  // web requests finish on worker threads and may log from there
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

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.threshold || level == LogLevel::Off) return;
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
