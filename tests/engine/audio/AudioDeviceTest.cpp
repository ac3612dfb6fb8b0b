// Opening the sound card says in one line what came of it: the sound libraries' own complaints
// while SDL probes (ALSA prints several lines for one missing card) go to the log, not the terminal.
#include "engine/audio/AudioSystem.h"

#include "tests/support/EnvOverride.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

// Everything written to the process's standard error (file descriptor 2) while `fn` runs.
template <typename Fn>
std::string standardErrorOf(Fn fn) {
    std::fflush(stderr);
    std::FILE* file = std::tmpfile();
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(file), STDERR_FILENO);
    fn();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(AudioDevice, OpeningSaysInOneLineWhatCameOfIt) {
    // SDL_AUDIODRIVER; null: SDL's own choice, as on a player's machine (here ALSA finds no card).
    const char* const drivers[] = {nullptr, "dummy", "no-such-driver"};
    for (const char* driver : drivers) {
        SCOPED_TRACE(driver ? driver : "(SDL's choice)");
        testing::EnvOverride chosen("SDL_AUDIODRIVER", driver);
        bool opened = false;
        const std::vector<std::string> lines = linesOf(standardErrorOf([&] {
            AudioSystem audio;
            opened = audio.openDevice();
        }));
        if (opened) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u) << lines.front() << "\n" << lines.back();
            EXPECT_NE(lines[0].find("plays silent"), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
}  // namespace kestrel::engine
