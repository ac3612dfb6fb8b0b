#include "app/App.h"
#include "app/CommandLine.h"
#include "game/ProcessState.h"

#include "tests/support/EnvOverride.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace kestrel::app {
namespace {

TEST(CommandLine, AcceptsEveryFlag) {
    ParseResult r = parseCommandLine(
        {"--headless", "--data-dir", "/tmp/k", "--seed", "42", "--mission", "3", "--frames", "90", "--dev"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->dataDir, "/tmp/k");
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->mission, 3);
    EXPECT_EQ(r.options->frames, 90);
    EXPECT_TRUE(r.options->dev);
    EXPECT_TRUE(r.options->framesGiven);

    ParseResult shot = parseCommandLine({"--screenshot", "/tmp/shot.png"});
    ASSERT_TRUE(shot.options);
    EXPECT_EQ(shot.options->screenshot, "/tmp/shot.png");
    EXPECT_FALSE(shot.options->framesGiven);

    ParseResult defaults = parseCommandLine({});
    ASSERT_TRUE(defaults.options);
    EXPECT_FALSE(defaults.options->headless || defaults.options->dev);
    EXPECT_EQ(defaults.options->mission, 2);
}

TEST(CommandLine, RefusesBadInputWithAReason) {
    const std::vector<std::vector<std::string>> rows = {
        {"--mission", "4"}, {"--mission", "0"}, {"--mission", "two"}, {"--mission"},   {"--seed", "-3"},
        {"--seed", "7x"},   {"--frames", "0"},  {"--data-dir", ""},   {"--fullscreen"}, {"headless"}, {"--screenshot"},
    };
    for (const auto& args : rows) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        ParseResult r = parseCommandLine(args);
        EXPECT_FALSE(r.options);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(HeadlessRun, GoesFromTheFirstSceneIntoTheBattleAndKeepsProgress) {
    auto dir = std::filesystem::temp_directory_path() / "kestrel-headless-run-test";
    std::filesystem::remove_all(dir);
    Options o;
    o.headless = true;
    o.dataDir = dir;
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
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/srv/cache", "/home/pat", "/srv/cache/kestrel"},
        {"relative/cache", "/home/pat", "/home/pat/.cache/kestrel"},
        {nullptr, "/home/pat", "/home/pat/.cache/kestrel"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_CACHE_HOME=") + (c.xdg ? c.xdg : "(unset)"));
        EnvOverride xdg("XDG_CACHE_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(defaultCacheDir(), c.expected);
    }
}

}  // namespace
}  // namespace kestrel::app
