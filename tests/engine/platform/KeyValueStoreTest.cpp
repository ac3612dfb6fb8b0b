#include "engine/platform/KeyValueStore.h"

#include "engine/core/Log.h"

#include "tests/support/EnvOverride.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kestrel::engine {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects log lines for the test's lifetime.
class LogCapture {
public:
    LogCapture() : threshold_(Log::threshold()) {
        Log::setThreshold(LogLevel::Info);
        id_ = Log::addSink([this](LogLevel level, std::string_view line) { lines_.emplace_back(level, line); });
    }
    ~LogCapture() {
        Log::removeSink(id_);
        Log::setThreshold(threshold_);
    }
    /// True when some line at `level` contains every one of `parts`.
    bool has(LogLevel level, std::initializer_list<std::string> parts) const {
        for (const auto& [l, line] : lines_) {
            if (l != level) continue;
            bool all = true;
            for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::size_t count(LogLevel level) const {
        std::size_t n = 0;
        for (const auto& entry : lines_) n += entry.first == level;
        return n;
    }

private:
    LogLevel threshold_;
    int id_ = 0;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

// A raw connection for poking at the file behind the store's back.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const fs::path& p) { sqlite3_open(p.string().c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    std::string text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               fmt::format("kestrel-kv-{}-{}", ::getpid(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(KeyValueStoreTest, AbsentKeysGiveDefaults) {
    std::unique_ptr<KeyValueStore> stores[] = {KeyValueStore::open(dir_), KeyValueStore::openInMemory()};
    for (auto& store : stores) {
        EXPECT_FALSE(store->hasKey("missing"));
        EXPECT_EQ(store->getInt("missing"), 0);
        EXPECT_EQ(store->getInt("missing", -1), -1);
        EXPECT_EQ(store->getString("missing"), "");
        EXPECT_EQ(store->getString("missing", "fallback"), "fallback");
    }
    EXPECT_TRUE(stores[0]->persistent());
    EXPECT_FALSE(stores[1]->persistent());
    EXPECT_TRUE(stores[1]->path().empty());
}

TEST_F(KeyValueStoreTest, RoundTripOverwriteAndTypeChange) {
    auto store = KeyValueStore::openInMemory();
    for (int value : {42, -7, 0, INT_MAX, INT_MIN}) {
        store->setInt("n", value);
        EXPECT_EQ(store->getInt("n", 1), value);
    }
    EXPECT_EQ(store->getString("n", "d"), "d") << "an int is not readable as a string";

    store->setString("n", "now text");
    EXPECT_EQ(store->getString("n"), "now text");
    EXPECT_EQ(store->getInt("n", 5), 5) << "a string is not readable as an int";
    store->setString("n", "replaced");
    EXPECT_EQ(store->getString("n"), "replaced");
    store->setInt("n", 3);
    EXPECT_EQ(store->getInt("n"), 3);
    EXPECT_EQ(store->getString("n", "d"), "d");

    store->setString("empty", "");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "d"), "");
}

TEST_F(KeyValueStoreTest, AwkwardTextIsStoredExactlyAndPersists) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"it's", "single 'quoted' value"},
        {"say \"hi\"", "double \"quoted\" value"},
        {"a;b", "x; y; z;"},
        {"x'); DROP TABLE prefs; --", "x'); DROP TABLE prefs; --"},
        {"\"; DELETE FROM prefs; --", "' OR '1'='1"},
        {"unicode \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xae", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
        {"binary-ish", "\x01\x02\x7f\xc3\x28\xff\xfe\n\t\r"},
        {"", "empty key"},
    };
    {
        auto store = KeyValueStore::open(dir_);
        for (const auto& [key, value] : cases) store->setString(key, value);
        store->setInt("after", 9);
        for (const auto& [key, value] : cases) EXPECT_EQ(store->getString(key), value) << key;
    }
    auto reopened = KeyValueStore::open(dir_);
    for (const auto& [key, value] : cases) EXPECT_EQ(reopened->getString(key), value) << key;
    EXPECT_EQ(reopened->getInt("after"), 9);
    reopened->setInt("still works", 1);
    EXPECT_EQ(reopened->getInt("still works"), 1);
}

TEST_F(KeyValueStoreTest, PersistsAcrossCloseAndReopen) {
    {
        auto store = KeyValueStore::open(dir_);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->path(), dir_ / "prefs.db");
        store->setInt("level", 12);
        store->setString("name", "Kestrel");
    }
    {
        RawDb raw(dir_ / "prefs.db");
        EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    }
    auto store = KeyValueStore::open(dir_);
    EXPECT_EQ(store->getInt("level"), 12);
    EXPECT_EQ(store->getString("name"), "Kestrel");
}

// A real store file with its table pages overwritten: the header is intact, the contents not.
std::string corruptDatabaseBytes(const fs::path& scratch) {
    fs::create_directories(scratch);
    {
        auto store = KeyValueStore::open(scratch);
        for (int i = 0; i < 300; ++i) store->setString(fmt::format("key{}", i), std::string(100, 'v'));
    }
    std::string bytes = readBytes(scratch / "prefs.db");
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    return bytes;
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const std::pair<const char*, std::string> cases[] = {
        {"plain text", std::string(5000, 'z')},
        {"truncated header", std::string("SQLite format 3\0\x10\x00\x01\x01", 20)},
        {"corrupt pages", corruptDatabaseBytes(dir_ / "scratch")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const fs::path dir = dir_ / name;
        fs::create_directories(dir);
        writeBytes(dir / "prefs.db", bytes);

        LogCapture log;
        auto store = KeyValueStore::open(dir);
        const fs::path aside = dir / "prefs.db.damaged-1";
        EXPECT_TRUE(log.has(LogLevel::Warning, {(dir / "prefs.db").string(), aside.string()}));
        EXPECT_EQ(readBytes(aside), bytes);
        ASSERT_TRUE(store->persistent());
        store->setInt("fresh", 1);
        EXPECT_EQ(store->getInt("fresh"), 1);
    }
}

TEST_F(KeyValueStoreTest, DamagedFileTakesFirstFreeNumberWithItsCompanions) {
    writeBytes(dir_ / "prefs.db.damaged-1", "earlier damage");
    writeBytes(dir_ / "prefs.db", "garbage");
    writeBytes(dir_ / "prefs.db-wal", "garbage log");

    LogCapture log;
    auto store = KeyValueStore::open(dir_);
    EXPECT_TRUE(log.has(LogLevel::Warning, {"prefs.db.damaged-2"}));
    EXPECT_EQ(readBytes(dir_ / "prefs.db.damaged-1"), "earlier damage");
    EXPECT_EQ(readBytes(dir_ / "prefs.db.damaged-2"), "garbage");
    EXPECT_EQ(readBytes(dir_ / "prefs.db.damaged-2-wal"), "garbage log");
    store->setString("fresh", "yes");
    EXPECT_EQ(store->getString("fresh"), "yes");
}

TEST_F(KeyValueStoreTest, UnusableDirectoryFallsBackToMemory) {
    writeBytes(dir_ / "file", "a regular file");
    for (const fs::path& dataDir : {dir_ / "file" / "sub", dir_ / "file"}) {
        SCOPED_TRACE(dataDir.string());
        LogCapture log;
        auto store = KeyValueStore::open(dataDir);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(store->path().empty());
        EXPECT_TRUE(log.has(LogLevel::Error, {dataDir.string()}));
        store->setInt("kept for the session", 4);
        EXPECT_EQ(store->getInt("kept for the session"), 4);
    }
    EXPECT_EQ(readBytes(dir_ / "file"), "a regular file");
}

TEST_F(KeyValueStoreTest, ErrorsAfterOpenAreLoggedNotFatal) {
    auto store = KeyValueStore::open(dir_);
    store->setInt("x", 1);
    {
        RawDb raw(dir_ / "prefs.db");
        ASSERT_EQ(raw.exec("DROP TABLE prefs"), SQLITE_OK);
    }
    LogCapture log;
    EXPECT_EQ(store->getInt("x", -1), -1);
    EXPECT_EQ(store->getString("x", "d"), "d");
    EXPECT_FALSE(store->hasKey("x"));
    EXPECT_EQ(log.count(LogLevel::Error), 3u);
    store->setInt("x", 2);
    EXPECT_TRUE(log.has(LogLevel::Error, {"Saving", "x"}));
}

TEST_F(KeyValueStoreTest, SetWaitsOutABriefLockFromAnotherConnection) {
    auto store = KeyValueStore::open(dir_);
    RawDb raw(dir_ / "prefs.db");
    ASSERT_EQ(raw.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    std::thread release([&raw] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        raw.exec("COMMIT");
    });
    LogCapture log;
    store->setInt("x", 5);
    release.join();
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    EXPECT_EQ(store->getInt("x"), 5);
}

using kestrel::testing::EnvOverride;

TEST(KeyValueStoreDataDir, FollowsXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/srv/xdg", "/home/pat", "/srv/xdg/kestrel"},
        {"relative/xdg", "/home/pat", "/home/pat/.local/share/kestrel"},
        {"", "/home/pat", "/home/pat/.local/share/kestrel"},
        {nullptr, "/home/pat", "/home/pat/.local/share/kestrel"},
        {nullptr, nullptr, "./kestrel-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("XDG_DATA_HOME={} HOME={}", c.xdg ? c.xdg : "(unset)", c.home ? c.home : "(unset)"));
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), c.expected);
    }
}

}  // namespace
}  // namespace kestrel::engine
