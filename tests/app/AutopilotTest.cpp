// The autopilot playing headless matches: it leaves the transport, glides, lands and plays on,
// the same seed plays the same match (the state hashes every 60 frames agree), and the picture
// of the match shows its landing spot where it landed.
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/MatchMap.h"
#include "game/ProcessState.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace kestrel::app {
namespace {

struct Played {
    std::string line;    // the summary line without its wall-clock figure
    std::string report;  // the JSON report without its wall-clock figure
};

std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

Played play(Options o, const std::filesystem::path& dir) {
    resetProcessState();
    o.headless = true;
    o.autoplay = true;
    o.dataDir = dir / "data";
    o.report = dir / "report.json";
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, out), 0);
    resetProcessState();
    std::ifstream json(o.report);
    std::string report((std::istreambuf_iterator<char>(json)), std::istreambuf_iterator<char>());
    const std::regex wall("(, \"?wall[^,]*)");
    return {std::regex_replace(out.str(), wall, ""), std::regex_replace(report, wall, "")};
}

double number(const std::string& report, const std::string& field) {
    const std::size_t at = report.find("\"" + field + "\": ");
    return at == std::string::npos ? -1.0 : std::stod(report.substr(at + field.size() + 4));
}

struct Mission {
    int mission;
    int seed;
    bool survivesTheFirstMinutes;  // known for this seed: it lands, walks and fights
};

void PrintTo(const Mission& m, std::ostream* out) { *out << "mission " << m.mission << ", seed " << m.seed; }

class AutopilotMatch : public ::testing::TestWithParam<Mission> {};

TEST_P(AutopilotMatch, PlaysTheSameMatchTwiceAndPlaysThePlayersSide) {
    const Mission m = GetParam();
    const auto dir = scratch("kestrel-autopilot-" + std::to_string(m.mission));
    Options o;
    o.mission = m.mission;
    o.seed = std::uint64_t(m.seed);
    o.maxSeconds = 150;  // long enough to jump, glide, land and fight
    const Played first = play(o, dir);
    const Played second = play(o, dir);
    EXPECT_EQ(first.line, second.line);
    EXPECT_EQ(first.report, second.report);
    // A hash every 60 frames, for the whole run.
    const std::string list = first.report.substr(first.report.find("\"stateHashes\": ["));
    EXPECT_GE(double(std::count(list.begin(), list.end(), ',')), number(first.report, "simulatedSeconds") - 2.0)
        << first.report;
    EXPECT_GT(number(first.report, "metresGliding"), 50.0) << first.report;
    EXPECT_GE(number(first.report, "shotsFired"), number(first.report, "shotsHit")) << first.report;
    if (m.survivesTheFirstMinutes) {
        EXPECT_GT(number(first.report, "metresOnFoot"), 20.0) << first.report;
        EXPECT_GT(number(first.report, "shotsHit"), 0.0) << first.report;
        EXPECT_GT(number(first.report, "pickupsTaken"), 0.0) << first.report;
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryMission, AutopilotMatch,
                         ::testing::Values(Mission{1, 1, true}, Mission{2, 3, false}, Mission{3, 3, false}),
                         [](const ::testing::TestParamInfo<Mission>& info) {
                             return "Mission" + std::to_string(info.param.mission);
                         });

TEST(AutopilotSeeds, DifferentSeedsPlayDifferentMatches) {
    const auto dir = scratch("kestrel-autopilot-seeds");
    Options o;
    o.mission = 1;
    o.frames = 1800;
    o.framesGiven = true;
    o.seed = 1;
    const Played one = play(o, dir);
    o.seed = 2;
    const Played two = play(o, dir);
    EXPECT_NE(one.report, two.report);
    std::filesystem::remove_all(dir);
}

TEST(AutopilotMap, ThePictureShowsTheLandingSpotWhereThePlayerLanded) {
    const auto dir = scratch("kestrel-autopilot-map");
    Options o;
    o.mission = 1;
    o.seed = 3;
    o.maxSeconds = 90;
    o.map = dir / "map.png";
    const Played run = play(o, dir);
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(o.map.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << run.line;
    EXPECT_EQ(w, kMapSize);
    EXPECT_EQ(h, kMapSize);
    const std::size_t at = run.report.find("\"landing\": [");
    ASSERT_NE(at, std::string::npos) << run.report;
    std::istringstream landing(run.report.substr(at + 12));
    float x = 0, y = 0, z = 0;
    char comma = 0;
    landing >> x >> comma >> y >> comma >> z;
    const auto px = mapPixel(engine::Vec3(x, y, z));
    auto pixel = [&](int cx, int cy) {
        const unsigned char* p = pixels + (std::size_t(cy) * std::size_t(w) + std::size_t(cx)) * 3;
        return mapcolour::Rgb{p[0], p[1], p[2]};
    };
    struct Row {
        const char* what;
        int dx, dy;
    };
    // The landing mark is a square of seven pixels; its corners and middle are in its colour.
    for (const Row& row : {Row{"middle", 0, 0}, Row{"top left", -3, -3}, Row{"bottom right", 3, 3}}) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(pixel(px[0] + row.dx, px[1] + row.dy), mapcolour::kLanding);
    }
    // Just outside it the island shows (green, not the mark's pure green).
    const mapcolour::Rgb outside = pixel(px[0] + 12, px[1] + 12);
    EXPECT_NE(outside, mapcolour::kLanding);
    stbi_image_free(pixels);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrel::app
