/*
 * Checks how the words of a command line become Options, and what a run then makes of them.
 * parseCommandLine returns a ParseResult with either options or an error text, so the tests look
 * at options before reading through it. Several tests walk a table and name the current row with
 * SCOPED_TRACE, so that a failure tells which input broke. Further down, runCommandLine,
 * matchSeed, runHeadless and defaultCacheDir are called directly. Some of this touches
 * process-wide state (the working directory, the buffer of std::cerr, environment variables), so
 * the order of setting and restoring matters.
 */
#include "app/App.h"
#include "app/CommandLine.h"
#include "game/ProcessState.h"

#include "tests/support/EnvOverride.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace kestrel::app {
namespace {

TEST(CommandLine, AcceptsEveryFlag) {
    ParseResult r = parseCommandLine(
        {"--headless", "--data-dir", "/tmp/k", "--seed", "42", "--mission", "3", "--frames", "90", "--dev"});
    // An ASSERT, not an EXPECT: it leaves the test when parsing failed, before the lines below
    // dereference empty options.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->dataDir, "/tmp/k");
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->mission, 3);
    EXPECT_EQ(r.options->frames, 90);
    EXPECT_TRUE(r.options->dev);
    EXPECT_TRUE(r.options->framesGiven);
    // No word about ads was given, so this pins the default; the next parse shows --no-ads turning
    // it off.
    EXPECT_TRUE(r.options->ads);
    ParseResult noAds = parseCommandLine({"--no-ads"});
    ASSERT_TRUE(noAds.options) << noAds.error;
    EXPECT_FALSE(noAds.options->ads);

    ParseResult tutorial = parseCommandLine({"--tutorial"});
    ASSERT_TRUE(tutorial.options);
    EXPECT_TRUE(tutorial.options->tutorial);

    // --map comes with --headless here because a later test expects it to be refused on its own.
    ParseResult played =
        parseCommandLine({"--headless", "--autoplay", "--skill", "1", "--state-hash", "--map", "m.png"});
    ASSERT_TRUE(played.options) << played.error;
    EXPECT_TRUE(played.options->autoplay);
    EXPECT_EQ(played.options->skill, 1);
    EXPECT_TRUE(played.options->stateHash);
    EXPECT_EQ(played.options->map, "m.png");

    ParseResult shot = parseCommandLine({"--screenshot", "/tmp/shot.png"});
    ASSERT_TRUE(shot.options);
    EXPECT_EQ(shot.options->screenshot, "/tmp/shot.png");
    // framesGiven records whether --frames was on the line: true above with 90, false here.
    EXPECT_FALSE(shot.options->framesGiven);

    ParseResult offline = parseCommandLine({"--offline"});
    ASSERT_TRUE(offline.options);
    EXPECT_TRUE(offline.options->offline);

    // An empty command line is valid, and picks mission 2.
    ParseResult defaults = parseCommandLine({});
    ASSERT_TRUE(defaults.options);
    EXPECT_FALSE(defaults.options->headless || defaults.options->dev || defaults.options->offline ||
                 defaults.options->tutorial);
    EXPECT_EQ(defaults.options->mission, 2);
}

TEST(CommandLine, RefusesBadInputWithAReason) {
    // The numeric rows sit just outside the limits: 0 and 4 around missions 1 to 3, and -1 and 4
    // for the skill. "7x" starts with a digit but must still fail, so a number has to fill the
    // whole word. Rows with a single option lack its value, and "headless" lacks its dashes.
    const std::vector<std::vector<std::string>> rows = {
        {"--mission", "4"}, {"--mission", "0"}, {"--mission", "two"}, {"--mission"},    {"--seed", "-3"},
        {"--seed", "7x"},   {"--frames", "0"},  {"--data-dir", ""},   {"--fullscreen"}, {"headless"},
        {"--screenshot"},   {"--skill", "4"},   {"--skill", "-1"},    {"--skill"},      {"--map"},
    };
    for (const auto& args : rows) {
        // Some rows hold one word only, so args[1] is read only after the size check; front()
        // needs every row to have at least one.
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        ParseResult r = parseCommandLine(args);
        EXPECT_FALSE(r.options);
        EXPECT_FALSE(r.error.empty());
    }
}

// An option is never taken as the one before it's value, and options that a kind of run would
// ignore are refused: each row names what the message must point at.
TEST(CommandLine, RefusesAnOptionAsAValueAndOptionsTheRunWouldIgnore) {
    struct Row {
        std::vector<std::string> args;
        // Pieces of text that must each occur somewhere in the error, in no set order.
        std::vector<std::string> named;
    };
    // Names in single quotes are the word found where a value was expected; an unquoted
    // "--headless" is the option the run would have needed. In the first row --report is followed
    // by --headless, so the message must hold both --report and '--headless'.
    const std::vector<Row> rows = {
        {{"--report", "--headless", "--frames", "5"}, {"--report", "'--headless'"}},
        {{"--headless", "--report", "--frames", "5"}, {"--report", "'--frames'"}},
        {{"--screenshot", "--frames", "30"}, {"--screenshot", "'--frames'"}},
        {{"--data-dir", "--dev"}, {"--data-dir", "'--dev'"}},
        {{"--seed", "--headless"}, {"--seed", "'--headless'"}},
        {{"--mission", "--bots", "3"}, {"--mission", "'--bots'"}},
        {{"--report", "r.json"}, {"--report", "--headless"}},
        {{"--headless", "--screenshot", "shot.png"}, {"--screenshot", "--headless"}},
        {{"--map", "m.png"}, {"--map", "--headless"}},
        {{"--headless", "--skill", "--autoplay"}, {"--skill", "'--autoplay'"}},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const std::string& a : row.args) line += a + " ";
        SCOPED_TRACE(line);
        ParseResult r = parseCommandLine(row.args);
        EXPECT_FALSE(r.options);
        for (const std::string& word : row.named) EXPECT_NE(r.error.find(word), std::string::npos) << r.error;
    }
    // A value that merely contains dashes, or a negative-looking word, is still a value.
    ParseResult dashed = parseCommandLine({"--headless", "--report", "my--report.json", "--data-dir", "-dir"});
    ASSERT_TRUE(dashed.options) << dashed.error;
    EXPECT_EQ(dashed.options->report, "my--report.json");
    EXPECT_EQ(dashed.options->dataDir, "-dir");
}

// Exit status of the whole command line: 2 and the usage for a wrong command line, 1 without the
// usage when what it asks cannot be done, and nothing written where no match was played.
TEST(CommandLine, ExitStatusTellsAWrongCommandLineFromAFailedRun) {
    struct Row {
        std::vector<std::string> args;
        int status;
        bool usage;
    };
    const std::vector<Row> rows = {
        {{"--report", "--headless", "--frames", "5"}, 2, true},
        {{"--report", "r.json"}, 2, true},
        {{"--headless", "--screenshot", "shot.png"}, 2, true},
        {{"--bots", "501"}, 2, true},
        {{"--headless", "--report", "/nonexistent-dir/report.json"}, 1, false},
    };
    // The working directory belongs to the whole process, so it is kept here and put back after
    // the loop.
    const auto cwd = std::filesystem::current_path();
    const auto dir = std::filesystem::temp_directory_path() / "kestrel-exit-status-test";
    // Leftovers of an earlier run would fail the is_empty check below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);  // where a report named after an option would appear
    for (const Row& row : rows) {
        std::string line;
        for (const std::string& a : row.args) line += a + " ";
        SCOPED_TRACE(line);
        std::ostringstream out, err;
        // rdbuf installs the new buffer and returns the old one. The old one goes back right after
        // the call, because err is destroyed at the end of each pass and std::cerr must not keep
        // pointing into it.
        std::streambuf* cerr = std::cerr.rdbuf(err.rdbuf());
        const int status = runCommandLine(row.args, out);
        std::cerr.rdbuf(cerr);
        EXPECT_EQ(status, row.status);
        // Comparing with row.usage checks both ways: the usage must appear for status 2 and must
        // be absent for status 1.
        EXPECT_EQ(err.str().find("Usage: kestrel") != std::string::npos, row.usage) << err.str();
        EXPECT_NE(err.str().find("kestrel: "), std::string::npos) << "a reason is given";
        EXPECT_TRUE(out.str().empty()) << out.str();
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing was written";
    }
    // Step out of the directory before deleting it.
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
}

// Without --seed the window plays a fresh match every launch; headless runs and screenshots keep
// one default so that tests and reports repeat.
TEST(CommandLine, TheSeedIsFreshInTheWindowOnlyWhenNotGiven) {
    ParseResult none = parseCommandLine({});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->seed) << "no seed given";
    ParseResult given = parseCommandLine({"--seed", "0"});
    ASSERT_TRUE(given.options);
    // Zero is a seed like any other, distinct from no seed at all.
    EXPECT_EQ(given.options->seed, 0u);

    // Copied from the empty command line, so the seed stays unset and only the screenshot differs.
    Options shot = *none.options;
    shot.screenshot = "shot.png";
    struct Row {
        const char* what;
        // A reference, so given, none and shot must outlive the table.
        const Options& options;
        bool windowed;
        std::optional<std::uint64_t> expected;  // empty: a fresh one
    };
    const Row rows[] = {
        {"given, in the window", *given.options, true, 0u},
        {"given, headless", *given.options, false, 0u},
        {"not given, headless", *none.options, false, kDefaultSeed},
        {"not given, a screenshot", shot, true, kDefaultSeed},
        {"not given, in the window", *none.options, true, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.expected) {
            EXPECT_EQ(matchSeed(row.options, row.windowed), *row.expected);
        } else {
            // A fresh seed has no value to compare with, so two calls are compared with each
            // other.
            const std::uint64_t a = matchSeed(row.options, row.windowed), b = matchSeed(row.options, row.windowed);
            EXPECT_NE(a, b) << "two launches, two matches";
        }
    }
}

TEST(HeadlessRun, GoesFromTheFirstSceneIntoTheBattleAndKeepsProgress) {
    // One directory per process: checkouts tested side by side must not share it.
    auto dir = std::filesystem::temp_directory_path() / ("kestrel-headless-run-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Options o;
    o.headless = true;
    o.dataDir = dir;
    // 120 frames must be enough to leave the first scene and reach the playing state.
    o.frames = 120;
    o.framesGiven = true;
    o.mission = 1;
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, out), 0);
    EXPECT_NE(out.str().find("scene: Mainscene"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("state: playing"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("bot nicknames: 379"), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    resetProcessState();
    std::filesystem::remove_all(dir);
}

using kestrel::testing::EnvOverride;

TEST(CommandLine, NavigationCacheFollowsXdgRules) {
    struct Case {
        // A null pointer means the variable is unset.
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    // An absolute XDG_CACHE_HOME wins over HOME. A relative one is ignored, so "relative/cache"
    // gives /home/pat/.cache/kestrel, the same as when it is unset. With neither variable the path
    // is empty.
    const Case cases[] = {
        {"/srv/cache", "/home/pat", "/srv/cache/kestrel"},
        {"relative/cache", "/home/pat", "/home/pat/.cache/kestrel"},
        {nullptr, "/home/pat", "/home/pat/.cache/kestrel"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_CACHE_HOME=") + (c.xdg ? c.xdg : "(unset)"));
        // Both overrides are named objects so that they live until the end of the pass, past the
        // call being checked.
        EnvOverride xdg("XDG_CACHE_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(defaultCacheDir(), c.expected);
    }
}

}  // namespace
}  // namespace kestrel::app
