/*
 * Checks that log text reaches sinks and the console as valid UTF-8: bytes that do not decode, and
 * controls such as nul or escape, are written out as \xNN in upper-case hex. A capture object
 * registers a sink and lowers the threshold, the tests log through write or the formatting calls,
 * and the collected lines are compared with the expected ones. The console test does without the
 * capture, which would switch the console off, and reads standard error back from a temporary
 * file.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

// Collects what sinks receive while it lives; the console is switched off meanwhile.
class SinkCapture {
public:
    SinkCapture() : threshold_(Log::threshold()) {
        Log::setThreshold(LogLevel::Debug);
        Log::setConsole(false);
        // The sink holds a pointer to this object, so the capture has to stay where it was built
        // and must remove the sink before lines is gone.
        id_ = Log::addSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~SinkCapture() {
        Log::removeSink(id_);
        Log::setConsole(true);
        Log::setThreshold(threshold_);
    }
    std::vector<std::string> lines;

private:
    LogLevel threshold_;
    int id_ = 0;
};

TEST(Log, BytesThatAreNotUtf8OrAreControlsReachSinksEscaped) {
    struct Row {
        const char* name;
        std::string in;
        std::string out;
    };
    // C0 AF would decode to 2F, a plain slash, and ED A0 80 to the surrogate D800; both have the
    // right bit pattern but are not allowed in UTF-8. The nul row gives its length, 10, since a
    // string built from the literal alone would end at the nul.
    const Row rows[] = {
        {"ascii", "plain text", "plain text"},
        {"two, three and four byte characters", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae",
         "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"},
        {"highest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"tab and newline", "a\tb\nc", "a\tb\nc"},
        {"nul, carriage return and escape", std::string("a\0b\rc\x1b[31m", 10), "a\\x00b\\x0Dc\\x1B[31m"},
        {"lone continuation byte", "a\x80z", "a\\x80z"},
        {"bytes never used", "\xff\xfe", "\\xFF\\xFE"},
        {"overlong two-byte", "\xc0\xaf", "\\xC0\\xAF"},
        {"overlong three-byte", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"above the highest code point", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"lead byte past the range", "\xf5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
        {"cut short before ascii", "\xf0\x9f\x8ex", "\\xF0\\x9F\\x8Ex"},
        {"cut short at the end", "key \xc3", "key \\xC3"},
        {"valid after invalid", "\xc3\x28\xc3\xa9", "\\xC3(\xc3\xa9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SinkCapture capture;
        Log::write(LogLevel::Warning, row.in);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0], row.out);
    }
}

TEST(Log, FormattedLinesAreEscapedToo) {
    SinkCapture capture;
    const std::string damagedKey = "Total\xa5\xff";
    Log::warning("Saved progress '{}' could not be read", damagedKey);
    Log::info("{}", std::string_view("\xe9t\xe9"));
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "Saved progress 'Total\\xA5\\xFF' could not be read");
    EXPECT_EQ(capture.lines[1], "\\xE9t\\xE9");
}

TEST(Log, ConsoleGetsTheEscapedLine) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Standard error goes to the file for the one line.
    std::fflush(stderr);
    const int savedFd = ::dup(STDERR_FILENO);
    ::dup2(::fileno(file), STDERR_FILENO);
    const LogLevel threshold = Log::threshold();
    Log::setThreshold(LogLevel::Info);
    Log::setConsole(true);
    Log::write(LogLevel::Error, "bad \xff byte");
    Log::setThreshold(threshold);
    std::fflush(stderr);
    ::dup2(savedFd, STDERR_FILENO);
    ::close(savedFd);
    // Both descriptors share one file position, which the log line has moved to its end, so
    // reading has to start over from the beginning.
    std::rewind(file);
    char buffer[128] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, n), "[error] bad \\xFF byte\n");
}

}  // namespace
}  // namespace kestrel::engine
