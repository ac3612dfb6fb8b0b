// Whole headless matches: each mission plays to its result page, and the same seed plays the
// same match again.
#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/platform/KeyValueStore.h"
#include "game/ProcessState.h"
#include "game/bots/AIplayerhealthscript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace kestrel::app {
namespace {

// The summary line without its wall-clock figure, and the JSON report.
std::pair<std::string, std::string> play(int mission, int seed, const std::filesystem::path& dir) {
    resetProcessState();
    std::filesystem::create_directories(dir);
    Options o;
    o.headless = true;
    o.mission = mission;
    o.seed = std::uint64_t(seed);
    o.dataDir = dir;
    o.report = dir / "report.json";
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, out), 0);
    std::string line = out.str();
    line = line.substr(0, line.find(", wall"));
    std::ifstream json(o.report);
    std::string report((std::istreambuf_iterator<char>(json)), std::istreambuf_iterator<char>());
    resetProcessState();
    return {line, report};
}

struct Match {
    int mission;
    int seed;
};

void PrintTo(const Match& m, std::ostream* out) { *out << "mission " << m.mission << ", seed " << m.seed; }

// A parameterised table, so that the matches run side by side.
class HeadlessMatch : public ::testing::TestWithParam<Match> {};

TEST_P(HeadlessMatch, PlaysToTheEndTheSameWayTwice) {
    const auto [mission, seed] = GetParam();
    const auto dir = std::filesystem::temp_directory_path() / ("kestrel-match-" + std::to_string(mission) + "-" +
                                                               std::to_string(seed) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto [first, report] = play(mission, seed, dir);
    const auto [second, ignored] = play(mission, seed, dir);
    EXPECT_EQ(first, second);
    const bool ended = first.find(": won,") != std::string::npos || first.find(": lost,") != std::string::npos;
    EXPECT_TRUE(ended) << first;
    EXPECT_NE(report.find("\"mission\": " + std::to_string(mission)), std::string::npos) << report;
    EXPECT_NE(report.find("\"result\": \""), std::string::npos) << report;
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryMission, HeadlessMatch,
                         ::testing::Values(Match{1, 1}, Match{1, 2}, Match{2, 1}, Match{2, 2}, Match{3, 1},
                                           Match{3, 2}),
                         [](const ::testing::TestParamInfo<Match>& info) {
                             return "Mission" + std::to_string(info.param.mission) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

// Bots put on the island with --bots: the HUD's alive count is the number really standing there.
std::filesystem::path scratchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(HeadlessMatchBots, TheHudCountsTheBotsPlacedOnTheIsland) {
    const auto dir = scratchDir("kestrel-bots-");
    for (int bots : {0, 3, 12}) {
        SCOPED_TRACE(bots);
        resetProcessState();
        Options o;
        o.headless = true;
        o.dataDir = dir;
        o.bots = bots;
        o.frames = 30;
        o.framesGiven = true;
        std::ostringstream out;
        playHeadlessMatch(o, out);
        const std::string n = std::to_string(bots);
        EXPECT_NE(out.str().find("players alive: " + n + " "), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("bots: " + n + " on the ground, 0 falling, 0 still to drop"), std::string::npos)
            << out.str();
    }
    resetProcessState();
    std::filesystem::remove_all(dir);
}

// With no bot on the island there is nobody left to eliminate: the match is won as after its last
// elimination, 2 s in, and pays like any win.
TEST(HeadlessMatchBots, NoBotsIsAWon) {
    resetProcessState();
    const auto dir = scratchDir("kestrel-no-bots-");
    Options o;
    o.headless = true;
    o.dataDir = dir;
    o.bots = 0;
    o.maxSeconds = 30;  // the time cap, should the win never come
    std::ostringstream out;
    const MatchSummary m = playHeadlessMatch(o, out);
    EXPECT_EQ(m.result, "won");
    EXPECT_EQ(m.botsLeft, 0);
    EXPECT_NEAR(m.simulatedSeconds, AIplayerhealthscript::kWinDelay, 0.1);
    resetProcessState();
    std::filesystem::remove_all(dir);
}

// A headless run on a fresh data directory plays a real match (bots drop) and leaves the saved
// tutorial flag as it was; with --tutorial it plays the tutorial to the cap, and its report says
// how far the tutorial got. Neither saves the tutorial as shown.
TEST(HeadlessMatchTutorial, HeadlessPlaysARealMatchUnlessAskedForTheTutorialAndChangesNoFlag) {
    struct Row {
        const char* what;
        bool tutorial;
        const char* inLine;    // in the summary line
        const char* inReport;  // in the JSON report; none: the report names no tutorial step
    };
    const Row rows[] = {
        {"--headless", false, "mission 2, seed 1: time cap", nullptr},
        {"--headless --tutorial", true, "tutorial, seed 1: time cap, step 0 (walk)", "\"tutorialStep\": \"0 (walk)\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetProcessState();
        const auto dir = scratchDir("kestrel-tutorial-flag-");
        std::filesystem::create_directories(dir);
        Options o;
        o.headless = true;
        o.tutorial = row.tutorial;
        o.dataDir = dir;
        o.maxSeconds = 60;
        o.report = dir / "report.json";
        std::ostringstream out;
        EXPECT_EQ(runHeadless(o, out), 0);
        EXPECT_NE(out.str().find(row.inLine), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("simulated 60.0 s"), std::string::npos) << out.str();
        std::ifstream json(o.report);
        const std::string report((std::istreambuf_iterator<char>(json)), std::istreambuf_iterator<char>());
        if (row.inReport) {
            EXPECT_NE(report.find(row.inReport), std::string::npos) << report;
        } else {
            EXPECT_EQ(report.find("tutorialStep"), std::string::npos) << report;
            EXPECT_EQ(report.find("\"eliminations\": 0,"), std::string::npos) << "bots dropped and fought: " << report;
        }
        resetProcessState();
        {
            auto store = engine::KeyValueStore::open(dir);
            ASSERT_TRUE(store);
            EXPECT_EQ(store->getString("TutorialshownKestrel"), "false");
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(HeadlessMatchReport, AnUnwritableReportIsRefusedBeforePlaying) {
    Options o;
    o.headless = true;
    o.report = "/nonexistent-dir/report.json";
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, out), 1);
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace kestrel::app
