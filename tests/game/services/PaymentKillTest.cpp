// Coins are paid exactly once however the game ends: a child process of this test binary plays a
// payment up to a chosen point and is killed there with SIGKILL; the next start on the same data
// directory must pay what was owed, once, and nothing twice.
#include "content/Content.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/ProcessState.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"
#include "game/services/RatePage.h"
#include "game/services/RewardLedger.h"
#include "game/services/WelcomeGiftPage.h"
#include "tests/support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr const char* kScenarioVar = "KESTREL_PAYMENT_SCENARIO";
constexpr const char* kDirVar = "KESTREL_PAYMENT_DIR";
constexpr const char* kFdVar = "KESTREL_PAYMENT_FD";

// One run of the game's first scene on a data directory.
class GameRun {
public:
    explicit GameRun(const fs::path& dir) {
        resetProcessState();
        testing::ServicesTest::resetAds();
        EngineConfig config;
        config.dataDir = dir;
        engine_ = std::make_unique<Engine>(config);
        content::registerContent(*engine_);
        engine::Network::force(engine::Reachability::LocalAreaNetwork);
        engine_->loadSceneNow(content::kServicesScene);
        engine_->runFrames(1);
    }
    ~GameRun() {
        engine_.reset();
        engine::Network::force(std::nullopt);
        RewardLedger::onStep = nullptr;
        testing::ServicesTest::resetAds();
    }
    void seconds(float s) { engine_->runFrames(int(s * 60.0f) + 1); }

private:
    std::unique_ptr<Engine> engine_;
};

// Tells the parent the chosen point is reached, then waits to be killed.
[[noreturn]] void signalAndHang() {
    const int fd = std::atoi(std::getenv(kFdVar));
    const char byte = 'k';
    (void)!::write(fd, &byte, 1);
    for (;;) ::pause();
}

void hangAt(std::string_view step) {
    RewardLedger::onStep = [step](std::string_view now) {
        if (now == step) signalAndHang();
    };
}

// The child's side: runs only when the parent starts this binary with the scenario set.
TEST(PaymentChild, PlaysUpToTheKill) {
    const char* scenario = std::getenv(kScenarioVar);
    if (scenario == nullptr) GTEST_SKIP() << "runs as the child of PaymentKillTest";
    const std::string name = scenario;
    GameRun run(std::getenv(kDirVar));
    if (name == "gift-offered") signalAndHang();
    if (name == "gift-paying") hangAt("paying");
    if (name == "gift-paid") hangAt("paid");
    WelcomeGiftPage::instance->claimBtnClick();
    run.seconds(0.1f);
    RatePage::instance->Open();
    RatePage::instance->StarClick(5);
    if (name == "rate-paying") hangAt("paying");
    if (name == "rate-paid") hangAt("paid");
    RatePage::instance->RateClick();
    if (name == "rate-waiting") {
        run.seconds(1.0f);
        signalAndHang();
    }
    run.seconds(3.0f);
    signalAndHang();  // every scenario ends killed
}

TEST(PaymentKillTest, EveryRewardIsPaidOnceWhereverTheGameIsKilled) {
    struct Row {
        const char* scenario;
        int cash;  // after the next start, and after the one after it
    };
    const std::vector<Row> rows = {
        {"gift-offered", 500}, {"gift-paying", 500}, {"gift-paid", 500},
        {"rate-waiting", 700}, {"rate-paying", 700}, {"rate-paid", 700},
    };
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scenario);
        const fs::path dir =
            fs::temp_directory_path() / ("kestrel-payment-" + std::to_string(::getpid()) + "-" + row.scenario);
        fs::remove_all(dir);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kScenarioVar) + "=" + row.scenario);
        env.push_back(std::string(kDirVar) + "=" + dir.string());
        env.push_back(std::string(kFdVar) + "=" + std::to_string(pipeFds[1]));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=PaymentChild.PlaysUpToTheKill";
        std::vector<char*> argv{const_cast<char*>(self.c_str()), filter.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        ::close(pipeFds[1]);
        char byte = 0;
        const ssize_t got = ::read(pipeFds[0], &byte, 1);
        ::close(pipeFds[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(got, 1) << "the child ended before its kill point";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            GameRun next(dir);
            next.seconds(3.0f);
            EXPECT_EQ(Upgradepage::CheckCash(), row.cash);
            EXPECT_TRUE(RewardLedger::owed().empty());
            EXPECT_FALSE(WelcomeGiftPage::instance->isOpen());
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace kestrel
