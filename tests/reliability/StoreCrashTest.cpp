// Saved progress survives being killed at any moment: a child process runs the game's own store
// operations (cash paid and spent, a purchase, a reward, the settings and the name) in a loop and
// reports each write on a pipe once it has returned; the parent kills it with SIGKILL at random
// moments and then opens the store as the game does. The store must open without being set
// aside as damaged, pass SQLite's integrity check, and hold every value whose write had returned.
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/menus/Upgradepage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// The child: opens the store through the engine, as the game does, and writes forever. Each
// write is announced ("B key value") before it starts and confirmed ("D key value") once it has
// returned, so the parent knows what must be there and what may be.
[[noreturn]] void writeForever(const fs::path& dir, int out, unsigned seed) {
    engine::EngineConfig config;
    config.dataDir = dir;
    config.cacheDir = dir / "cache";
    engine::Engine engine(config);
    std::mt19937 random(seed);
    Upgradepage::Initializedata();
    auto say = [out](char what, const std::string& key, const std::string& value) {
        const std::string line = fmt::format("{} {} {}\n", what, key, value);
        if (::write(out, line.data(), line.size()) < 0) ::_exit(3);
    };
    for (;;) {
        switch (random() % 5) {
            case 0: {  // a match's cash paid in
                const int cash = Upgradepage::CheckCash() + int(random() % 500) + 1;
                say('B', Upgradepage::Totalcash, std::to_string(cash));
                Upgradepage::Addcash(cash - Upgradepage::CheckCash());
                say('D', Upgradepage::Totalcash, std::to_string(cash));
                break;
            }
            case 1: {  // a purchase: the price taken, then the gun marked as owned
                const int index = int(random() % 20);
                const int cash = Upgradepage::CheckCash() - 1;
                say('B', Upgradepage::Totalcash, std::to_string(cash));
                Upgradepage::Deductcash(1);
                say('D', Upgradepage::Totalcash, std::to_string(cash));
                std::string flags = Prefs::getString(Upgradepage::Gunsunlocked);
                if (std::size_t(index) < flags.size()) flags[std::size_t(index)] = '1';
                say('B', Upgradepage::Gunsunlocked, flags);
                Upgradepage::Markowned(Upgradepage::Gunsunlocked, index);
                say('D', Upgradepage::Gunsunlocked, flags);
                break;
            }
            case 2: {  // a reward: a mission unlocked
                const int missions = int(random() % 3) + 1;
                say('B', Upgradepage::Totalmissionsunlocked, std::to_string(missions));
                Prefs::setInt(Upgradepage::Totalmissionsunlocked, missions);
                say('D', Upgradepage::Totalmissionsunlocked, std::to_string(missions));
                break;
            }
            case 3: {  // the settings
                const int sensitivity = int(random() % 11);
                say('B', Upgradepage::Sensitivityvalue, std::to_string(sensitivity));
                Prefs::setInt(Upgradepage::Sensitivityvalue, sensitivity);
                say('D', Upgradepage::Sensitivityvalue, std::to_string(sensitivity));
                break;
            }
            default: {  // the player's name
                const std::string name = fmt::format("Player{}", random() % 100000);
                say('B', Upgradepage::Playername, name);
                Prefs::setString(Upgradepage::Playername, name);
                say('D', Upgradepage::Playername, name);
                break;
            }
        }
    }
}

// What the child said, key by key: the last confirmed value, and the one under way after it.
struct Expected {
    std::string confirmed;
    std::string underWay;
    bool confirmedOnce = false;
};

std::string integrity(const fs::path& db) {
    sqlite3* raw = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(db.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(raw);
    return result;
}

TEST(StoreCrash, EveryConfirmedWriteSurvivesSigkillAtRandomMoments) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("kestrel-crash-{}", ::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 random(20240611);
    std::map<std::string, Expected> expected;
    int kills = 0, checked = 0, lost = 0;
    const auto start = std::chrono::steady_clock::now();
    // Bounded in time as in count: about a minute on a slow machine.
    while (kills < 400 && std::chrono::steady_clock::now() - start < std::chrono::seconds(50)) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            writeForever(dir, pipeEnds[1], unsigned(random()));
        }
        ::close(pipeEnds[1]);
        // Let it run from a few milliseconds (still opening the store) to a good many writes.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++kills;
        std::string said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
        ::close(pipeEnds[0]);
        std::istringstream lines(said);
        for (std::string line; std::getline(lines, line);) {
            if (line.size() < 4 || lines.eof()) break;  // a line cut short by the kill: never a whole write
            const std::size_t space = line.find(' ', 2);
            const std::string key = line.substr(2, space - 2);
            const std::string value = line.substr(space + 1);
            Expected& e = expected[key];
            if (line[0] == 'B') e.underWay = value;
            if (line[0] == 'D') e.confirmed = value, e.confirmedOnce = true, e.underWay.clear();
        }

        // The store as the next launch finds it. A child killed while still starting up may not
        // have made the file yet; that is fine as long as it had confirmed nothing.
        if (!fs::exists(dir / "prefs.db")) {
            for (const auto& [key, e] : expected)
                ASSERT_FALSE(e.confirmedOnce)
                    << "after kill " << kills << ": the store is gone, " << key << " was saved";
            continue;
        }
        ASSERT_EQ(integrity(dir / "prefs.db"), "ok") << "after kill " << kills;
        {
            auto store = engine::KeyValueStore::open(dir);
            ASSERT_TRUE(store->persistent());
            for (const auto& entry : fs::directory_iterator(dir))
                ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                    << "after kill " << kills << ": " << entry.path();
            for (auto& [key, e] : expected) {
                if (!e.confirmedOnce) continue;
                const bool number = key != Upgradepage::Gunsunlocked && key != Upgradepage::Playername;
                const std::string stored =
                    number ? std::to_string(store->getInt(key, -99999)) : store->getString(key, "<none>");
                ++checked;
                if (stored != e.confirmed && stored != e.underWay) {
                    ++lost;
                    ADD_FAILURE() << "after kill " << kills << ": " << key << " is " << stored << ", was saved as "
                                  << e.confirmed;
                }
                // What the next child starts from.
                e.confirmed = stored;
                e.underWay.clear();
            }
        }
    }
    std::printf("store crash test: %d kills, %d values checked, %d lost\n", kills, checked, lost);
    EXPECT_GE(kills, 100);
    EXPECT_EQ(lost, 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kestrel
