/*
 * Checks a key-value store kept in a SQLite file, prefs.db, mostly by damaging or altering that
 * file from outside and looking at what the store does on its next open. The usual path is to
 * write values through a store, close it so that the main file holds everything, edit the bytes or
 * rows, reopen, and compare values, log lines and set-aside copies. Raw SQLite connections and
 * byte-level file helpers give a second view that does not depend on the store's own reads. Log
 * capture must be in place before the open or call whose messages are counted. The remaining tests
 * cover plain reads and writes, the in-memory fallback, lock waiting, the choice of data directory
 * and transactions.
 */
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
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace kestrel::engine {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so comparing the result with non-empty
// bytes also proves that the file exists.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The parent directory must already exist, and a failed write is not
// reported here.
void writeBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects log lines for the test's lifetime.
class LogCapture {
public:
    // The old threshold is saved before it is lowered to Info, so that the destructor can put it
    // back. The sink holds `this`, so the object has to stay where it was built.
    LogCapture() : threshold_(Log::threshold()) {
        Log::setThreshold(LogLevel::Info);
        id_ = Log::addSink([this](LogLevel level, std::string_view line) { lines_.emplace_back(level, line); });
    }
    // The sink goes first, so no later log line can reach `lines_` once it is destroyed. Nested
    // captures unwind in reverse order, which leaves the outermost saved threshold in force.
    ~LogCapture() {
        Log::removeSink(id_);
        Log::setThreshold(threshold_);
    }
    /// True when some line at `level` contains every one of `parts`.
    bool has(LogLevel level, std::initializer_list<std::string> parts) const {
        for (const auto& [l, line] : lines_) {
            if (l != level) continue;
            bool all = true;
            // Parts are plain substrings and may come in any order, but all of them must be in the
            // same line.
            for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::size_t count(LogLevel level) const {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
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
    // SQLite creates a missing file once something is written to it, so a wrong path shows up as
    // an empty database and not as an error here.
    explicit RawDb(const fs::path& p) { sqlite3_open(p.string().c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Returns the first column of the first row, or an empty string if the statement cannot be
    // prepared or gives no row. On a badly damaged file, that empty result still compares unequal
    // to "ok".
    std::string text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Finalizing a null statement does nothing, so this also covers a failed prepare.
        sqlite3_finalize(stmt);
        return out;
    }
};

// Gives each test an empty directory of its own and removes it afterwards.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps tests in one process
        // apart.
        dir_ = fs::temp_directory_path() / fmt::format("kestrel-kv-{}-{}", ::getpid(),
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by a killed run could otherwise leak old
        // files into this one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(KeyValueStoreTest, AbsentKeysGiveDefaults) {
    // The checks after the loop rely on this order: index 0 is backed by a file, index 1 by
    // memory.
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
        // The default 1 is none of the values written, so a lookup that fell back to it would be
        // noticed.
        EXPECT_EQ(store->getInt("n", 1), value);
    }
    EXPECT_EQ(store->getString("n", "d"), "d") << "an int is not readable as a string";

    // Writing under the same key replaces the type as well as the value, so the earlier int must
    // not show through.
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
    // An empty stored string counts as present and must not turn into the default.
    EXPECT_EQ(store->getString("empty", "d"), "");
}

TEST_F(KeyValueStoreTest, StoredNumbersThatAreNotAnIntReadAsTheDefaultWithAWarning) {
    struct Row {
        const char* key;
        const char* storedValue;  // SQL literal
        int expected;
        bool warned;
    };
    // The limits are tested on both sides: 2147483647 is read as it is, while 2147483648, one
    // more, gives -1 and a warning. The text '12' is also refused although it looks like a number,
    // so no conversion takes place.
    const Row rows[] = {
        {"eleven digits", "99999999999", -1, true},
        {"just above int", "2147483648", -1, true},
        {"just below int", "-2147483649", -1, true},
        {"most negative 64-bit", "-9223372036854775808", -1, true},
        {"int max", "2147483647", 2147483647, false},
        {"int min", "-2147483648", INT_MIN, false},
        {"text", "'12'", -1, true},
        {"real", "3.5", -1, true},
    };
    // Opening the store creates the prefs table that the raw inserts below need. The temporary
    // store closes at the end of this statement.
    KeyValueStore::open(dir_)->setInt("seed", 1);
    {
        RawDb raw(dir_ / "prefs.db");
        for (const Row& row : rows)
            ASSERT_EQ(
                raw.exec(fmt::format("INSERT INTO prefs VALUES ('{}', 'int', {})", row.key, row.storedValue).c_str()),
                SQLITE_OK);
    }
    auto store = KeyValueStore::open(dir_);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // A new capture for each row keeps one row's warning from satisfying the next row's check.
        LogCapture log;
        EXPECT_EQ(store->getInt(row.key, -1), row.expected);
        EXPECT_EQ(log.has(LogLevel::Warning, {row.key}), row.warned);
        // A value that cannot be read as an int still counts as present, so code that fills in
        // absent keys will not overwrite it.
        EXPECT_TRUE(store->hasKey(row.key));
    }
}

TEST_F(KeyValueStoreTest, AwkwardTextIsStoredExactlyAndPersists) {
    // The texts would break a statement built by pasting strings together. The "binary-ish" value
    // also holds invalid UTF-8, such as \xc3 followed by \x28, which must come back byte for byte.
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
        // This write only works if none of the texts above ran as SQL and dropped the table.
        store->setInt("after", 9);
        for (const auto& [key, value] : cases) EXPECT_EQ(store->getString(key), value) << key;
    }
    // Reading through a second store shows that the values came from the file and not from state
    // held by the first one.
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
        // WAL mode is recorded in the database file itself, so a new connection that never asked
        // for it still reports it.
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
        // About 30000 bytes of values make the file grow well past the first 4096 bytes, which the
        // loop below leaves alone.
        for (int i = 0; i < 300; ++i) store->setString(fmt::format("key{}", i), std::string(100, 'v'));
    }
    std::string bytes = readBytes(scratch / "prefs.db");
    // The pattern depends on the offset: at 4096 the low byte of i * 31 is 0x00 and gives 0xA5, at
    // 4097 it is 0x1F and gives 0xBA. The pages are therefore neither zeroed nor uniform.
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    return bytes;
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    // The truncated header is built with an explicit length of 20, because it contains NUL bytes
    // at which a plain C string would end.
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
        // The directory is new, so the first number is free.
        const fs::path aside = dir / "prefs.db.damaged-1";
        EXPECT_TRUE(log.has(LogLevel::Warning, {(dir / "prefs.db").string(), aside.string()}));
        // The copy set aside must be the damaged file exactly as found, so that nothing is lost by
        // starting afresh.
        EXPECT_EQ(readBytes(aside), bytes);
        ASSERT_TRUE(store->persistent());
        store->setInt("fresh", 1);
        EXPECT_EQ(store->getInt("fresh"), 1);
    }
}

// What a played store holds: the game's keys and a few of the services layer's.
using Saved = std::variant<int, std::string>;
// The list is built once and returned by reference. The alternative held by each entry decides
// which setter and getter the helpers use, so 56300 has to be an int and "110" a string.
const std::vector<std::pair<std::string, Saved>>& playedValues() {
    static const std::vector<std::pair<std::string, Saved>> values = {
        {"GunsunlockedKestrel", std::string("10010000000000000000000")},
        {"CharactersunlockedKestrel", std::string("11000000000000000000000")},
        {"VehiclesunlockedKestrel", std::string("10000000000000000000000")},
        {"TotalcashKestrel", 56300},
        {"TotalmissionsunlockedKestrel", 1},
        {"SensitivityvalueKestrel", 7},
        {"TutorialshownKestrel", std::string("true")},
        {"ModeunlockedKestrel", std::string("110")},
        {"PlayernameKestrel", std::string("Ali")},
        {"IsGotWelcomeGift", std::string("true")},
        {"IsRated", std::string("false")},
        {"ScocialBtnType", 2},
        {"LastUsedNotificationID", 14},
        {"LastShownMGIndex", -1},
    };
    return values;
}

// Filler keys have one width, so no key's bytes are a prefix of another's.
std::string fillerKey(int i) { return fmt::format("filler-{:04}", i); }

// Writes the played values (and `filler` long strings, to spread the table over several pages)
// and closes the store, so the whole database is in the main file.
void writePlayedStore(const fs::path& dir, int filler = 0) {
    fs::create_directories(dir);
    auto store = KeyValueStore::open(dir);
    for (const auto& [key, value] : playedValues()) {
        // get_if gives null for a string entry, which selects the other branch.
        if (const int* n = std::get_if<int>(&value)) store->setInt(key, *n);
        else store->setString(key, std::get<std::string>(value));
    }
    for (int i = 0; i < filler; ++i) store->setString(fillerKey(i), std::string(100, 'f'));
}

// `filler` must be the number given to writePlayedStore, since the tests subtract the lost keys
// from this list to get the expected count.
std::vector<std::string> allKeys(int filler) {
    std::vector<std::string> keys;
    for (const auto& entry : playedValues()) keys.push_back(entry.first);
    for (int i = 0; i < filler; ++i) keys.push_back(fillerKey(i));
    return keys;
}

// Expects the store to hold every key but `lost` with the value written by writePlayedStore.
void expectValues(const KeyValueStore& store, int filler, const std::set<std::string>& lost) {
    // The defaults 12345 and "default" are not among the written values, so a key that went
    // missing cannot pass as kept.
    for (const auto& [key, value] : playedValues()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.hasKey(key), !lost.contains(key));
        if (lost.contains(key)) continue;
        if (const int* n = std::get_if<int>(&value)) EXPECT_EQ(store.getInt(key, 12345), *n);
        else EXPECT_EQ(store.getString(key, "default"), std::get<std::string>(value));
    }
    for (int i = 0; i < filler; ++i) {
        const std::string key = fillerKey(i);
        // A lost filler key must read as the default; a damaged or partial text is not accepted.
        EXPECT_EQ(store.getString(key, "default"), lost.contains(key) ? "default" : std::string(100, 'f')) << key;
    }
}

// Gives "ok" for a sound database, otherwise the first problem reported, or an empty string if the
// file cannot be queried at all. It opens a connection on the file, which matters to tests that
// need the bytes left untouched.
std::string integrityOf(const fs::path& file) {
    RawDb raw(file);
    return raw.text("PRAGMA integrity_check");
}

// Replaces bytes by the same number of bytes, so the file keeps its length and later pages keep
// their offsets. The function returns void because ASSERT_LE leaves by a plain return.
void overwrite(std::string& bytes, std::size_t offset, std::string_view with) {
    ASSERT_LE(offset + with.size(), bytes.size());
    bytes.replace(offset, with.size(), with);
}

// Where things are in a closed store file, read before it is damaged.
struct Layout {
    std::size_t pageSize = 0;
    // SQLite numbers pages from 1, here and in `tableLeaves`, so a page's byte offset is (number -
    // 1) * pageSize.
    int indexRoot = 0;
    std::vector<int> tableLeaves;
};

// Must run while the file is still sound: the numbers are parsed from query results, and
// std::stoul and std::stoi throw on the empty text that a failed query gives.
Layout layoutOf(const fs::path& file) {
    RawDb raw(file);
    Layout layout;
    layout.pageSize = std::stoul(raw.text("PRAGMA page_size"));
    layout.indexRoot =
        std::stoi(raw.text("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'prefs'"));
    sqlite3_stmt* stmt = nullptr;
    // dbstat is an optional virtual table that SQLite has only when built with it. The name filter
    // picks the table's own pages and leaves out those of its index.
    sqlite3_prepare_v2(raw.db, "SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' ORDER BY pageno",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) layout.tableLeaves.push_back(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    return layout;
}

// With 4096-byte pages, page 3 starts at 8192. The result is a view into `bytes` and follows later
// changes to it.
std::string_view page(const std::string& bytes, const Layout& layout, int number) {
    return std::string_view(bytes).substr((number - 1) * layout.pageSize, layout.pageSize);
}

TEST_F(KeyValueStoreTest, DamagedIndexIsCaughtAndEveryValueCarriedOver) {
    writePlayedStore(dir_);
    const fs::path file = dir_ / "prefs.db";
    // The last connection to close folds the write-ahead log into the main file and deletes it. A
    // log still present could hold pages that hide the edits made below.
    ASSERT_FALSE(fs::exists(dir_ / "prefs.db-wal"));
    const Layout layout = layoutOf(file);
    std::string bytes = readBytes(file);
    // One entry of the key index no longer matches its row: the key looks absent to a lookup,
    // which the lighter check never notices.
    const std::size_t at = page(bytes, layout, layout.indexRoot).find("TotalcashKestrel");
    ASSERT_NE(at, std::string_view::npos);
    // Offset 15 is the last letter of the 16-character key, so the index entry becomes
    // "TotalcashKestreX" while the row in the table stays correct.
    overwrite(bytes, (layout.indexRoot - 1) * layout.pageSize + at + 15, "X");
    writeBytes(file, bytes);
    {
        RawDb raw(file);
        // Proves that the quick check misses this damage, so the store's warning below has to come
        // from a more thorough one.
        ASSERT_EQ(raw.text("PRAGMA quick_check"), "ok");
    }

    LogCapture log;
    {
        auto store = KeyValueStore::open(dir_);
        // The number of values in the message equals the number written, because only the index is
        // damaged and the table rows can all be read.
        EXPECT_TRUE(log.has(LogLevel::Warning, {file.string(), "damaged", (dir_ / "prefs.db.damaged-1").string(),
                                                fmt::format("{} values", playedValues().size())}));
        EXPECT_TRUE(log.has(LogLevel::Info, {"'TotalcashKestrel'", "'PlayernameKestrel'"}));
        EXPECT_EQ(readBytes(dir_ / "prefs.db.damaged-1"), bytes);
        expectValues(*store, 0, {});
        // What the first-launch step does for a key it finds absent.
        if (!store->hasKey("TotalcashKestrel")) store->setInt("TotalcashKestrel", 0);
        // With a sound index this save replaces the existing row. With a broken one it would add a
        // second row, which the queries below would find.
        store->setInt("TotalcashKestrel", 57000);
    }
    EXPECT_EQ(integrityOf(file), "ok");
    RawDb raw(file);
    // NOT INDEXED forces a scan of the table, so a duplicate row that an index lookup would skip
    // is counted too.
    EXPECT_EQ(raw.text("SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'TotalcashKestrel'"), "1");
    EXPECT_EQ(raw.text("SELECT value FROM prefs NOT INDEXED WHERE key = 'TotalcashKestrel'"), "57000");
}

// A store from before the full check: its index lost a key, so the first-launch step wrote a
// second row for it, and later saves went to that one.
TEST_F(KeyValueStoreTest, KeyStoredTwiceByADamagedIndexKeepsTheLastWrittenValue) {
    writePlayedStore(dir_);
    const fs::path file = dir_ / "prefs.db";
    const Layout layout = layoutOf(file);
    std::string bytes = readBytes(file);
    const std::size_t at = page(bytes, layout, layout.indexRoot).find("TotalcashKestrel");
    ASSERT_NE(at, std::string_view::npos);
    overwrite(bytes, (layout.indexRoot - 1) * layout.pageSize + at + 15, "X");
    writeBytes(file, bytes);
    {
        RawDb raw(file);
        // The insert is accepted although the key exists, because uniqueness is checked through
        // the index, where the old entry is now spelled differently.
        ASSERT_EQ(raw.exec("INSERT INTO prefs VALUES ('TotalcashKestrel', 'int', 0)"), SQLITE_OK);
        // The update finds its row through the same index and reaches only the new one. The table
        // then holds 56300 in the older row and 30000 in the newer.
        ASSERT_EQ(raw.exec("UPDATE prefs SET value = 30000 WHERE key = 'TotalcashKestrel'"), SQLITE_OK);
        ASSERT_EQ(raw.text("SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'TotalcashKestrel'"), "2");
    }

    LogCapture log;
    auto store = KeyValueStore::open(dir_);
    // The two rows for one key count as a single value, so the total is still the number of played
    // values.
    EXPECT_TRUE(log.has(LogLevel::Warning, {"damaged", fmt::format("{} values", playedValues().size())}));
    EXPECT_TRUE(log.has(LogLevel::Info, {"'TotalcashKestrel'", "dropped the earlier '56300'"}));
    EXPECT_EQ(store->getInt("TotalcashKestrel"), 30000);
    RawDb raw(file);
    EXPECT_EQ(raw.text("SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'TotalcashKestrel'"), "1");
}

TEST_F(KeyValueStoreTest, EveryKindOfDamageEndsWithAMessageACopyAndTheReadableValues) {
    struct Row {
        const char* name;
        int filler;
        // Damages the file's bytes; returns the keys whose rows it destroyed.
        std::function<std::set<std::string>(std::string& bytes, const Layout& layout)> damage;
    };
    // Each row pairs a kind of damage with what it costs: a ruined index loses nothing, a ruined
    // table page loses the keys on it, and a ruined signature or schema loses everything.
    const Row rows[] = {
        {"index page overwritten", 0,
         [](std::string& bytes, const Layout& layout) {
             overwrite(bytes, (layout.indexRoot - 1) * layout.pageSize, std::string(layout.pageSize, '\xa5'));
             return std::set<std::string>{};
         }},
        {"one table page's header overwritten", 300,
         [](std::string& bytes, const Layout& layout) {
             // A page in the middle: rows before and after it are still reachable.
             const int leaf = layout.tableLeaves[layout.tableLeaves.size() / 2];
             std::set<std::string> lost;
             // The keys are looked up before the page is overwritten. A hit marks the key as lost
             // because its row lies on this page.
             for (const std::string& key : allKeys(300))
                 if (page(bytes, layout, leaf).find(key) != std::string_view::npos) lost.insert(key);
             // Eight bytes cover the whole header of a leaf page. The rows behind it stay in the
             // file but can no longer be located.
             overwrite(bytes, (leaf - 1) * layout.pageSize, std::string(8, '\xff'));
             return lost;
         }},
        {"file header's signature overwritten", 0,
         [](std::string& bytes, const Layout&) {
             // The text is 16 characters long, exactly the length of the signature at the start of
             // an SQLite file.
             overwrite(bytes, 0, "not a store file");
             const auto keys = allKeys(0);
             return std::set<std::string>(keys.begin(), keys.end());
         }},
        {"schema overwritten", 0,
         [](std::string& bytes, const Layout& layout) {
             // The file header takes the first 100 bytes of page 1 and is kept. The rest of that
             // page holds the schema, without which the table cannot be found.
             overwrite(bytes, 100, std::string(layout.pageSize - 100, '\x5a'));
             const auto keys = allKeys(0);
             return std::set<std::string>(keys.begin(), keys.end());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = dir_ / row.name;
        const fs::path file = dir / "prefs.db";
        writePlayedStore(dir, row.filler);
        const Layout layout = layoutOf(file);
        std::string bytes = readBytes(file);
        const std::set<std::string> lost = row.damage(bytes, layout);
        writeBytes(file, bytes);
        // With 300 filler keys and the 14 played ones this is 314 less the keys on the ruined
        // page.
        const std::size_t kept = allKeys(row.filler).size() - lost.size();
        // Confirms that the damage is real before the store is asked to notice it.
        ASSERT_NE(integrityOf(file), "ok");
        ASSERT_TRUE(fs::remove(file)) << "the probe's connection must leave nothing behind";
        // The file is written again so that the store opens exactly these bytes, whatever the
        // probe above may have done to the old file.
        writeBytes(file, bytes);

        LogCapture log;
        {
            auto store = KeyValueStore::open(dir);
            const std::string aside = (dir / "prefs.db.damaged-1").string();
            // When nothing could be saved the warning has its own wording and no count.
            if (kept > 0)
                EXPECT_TRUE(
                    log.has(LogLevel::Warning, {file.string(), "damaged", aside, fmt::format("{} values", kept)}));
            else EXPECT_TRUE(log.has(LogLevel::Warning, {file.string(), "damaged", aside, "no values could be read"}));
            EXPECT_EQ(readBytes(aside), bytes);
            ASSERT_TRUE(store->persistent());
            expectValues(*store, row.filler, lost);
        }
        EXPECT_EQ(integrityOf(file), "ok");
        LogCapture reopenLog;
        auto reopened = KeyValueStore::open(dir);
        // Recovery has to be finished by the first open: the second one neither warns nor sets
        // another copy aside, and it finds the same values.
        EXPECT_EQ(reopenLog.count(LogLevel::Warning), 0u);
        EXPECT_FALSE(fs::exists(dir / "prefs.db.damaged-2"));
        expectValues(*reopened, row.filler, lost);
    }
}

TEST_F(KeyValueStoreTest, RandomSmallDamageIsNeverSilent) {
    writePlayedStore(dir_ / "base");
    const std::string base = readBytes(dir_ / "base" / "prefs.db");
    // The fixed seed makes each run try the same damage, so a failing trial can be repeated.
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 400; ++trial) {
        std::string bytes = base;
        // The length is 1 to 16 bytes, and the start is chosen so that the whole range lies inside
        // the file.
        const std::size_t length = 1 + random() % 16;
        const std::size_t at = random() % (bytes.size() - length);
        for (std::size_t i = 0; i < length; ++i) bytes[at + i] = static_cast<char>(random() & 0xff);
        // The random bytes can equal those already there, and then there is no damage to detect.
        if (bytes == base) continue;
        SCOPED_TRACE(fmt::format("trial {}: {} bytes at {}", trial, length, at));

        const fs::path dir = dir_ / fmt::format("trial{}", trial);
        fs::create_directories(dir);
        // The integrity probe works on its own copy, so its connection leaves no trace in the file
        // the store will open.
        writeBytes(dir / "probe.db", bytes);
        const bool intact = integrityOf(dir / "probe.db") == "ok";
        writeBytes(dir / "prefs.db", bytes);
        LogCapture log;
        {
            auto store = KeyValueStore::open(dir);
            // Nothing is demanded of an intact probe, because the check looks at structure: a
            // changed letter inside a stored text can still give "ok".
            if (!intact) {
                EXPECT_EQ(log.count(LogLevel::Warning), 1u);
                EXPECT_TRUE(fs::exists(dir / "prefs.db.damaged-1"));
            }
            // What the first-launch step does.
            for (const auto& [key, value] : playedValues())
                if (!store->hasKey(key)) store->setString(key, "default");
        }
        // This must hold whether or not the damage was noticed, and after the absent keys have
        // been filled in.
        EXPECT_EQ(integrityOf(dir / "prefs.db"), "ok");
        RawDb raw(dir / "prefs.db");
        // Counts the keys held by more than one row, scanning the table so that a faulty index
        // cannot hide them.
        EXPECT_EQ(raw.text("SELECT count(*) FROM (SELECT key FROM prefs NOT INDEXED GROUP BY key HAVING count(*) > 1)"),
                  "0");
        // Stops at the first bad trial, so its trace is not buried under hundreds of others.
        if (::testing::Test::HasFailure()) break;
    }
}

// A store rebuilt from a damaged one is written as prefs.db.recovered and renamed into place after
// the damaged file has moved aside; a launch killed at any point leaves one of these states.
TEST_F(KeyValueStoreTest, RecoveryInterruptedByAKillIsFinishedOrForgotten) {
    writePlayedStore(dir_ / "played");
    const std::string played = readBytes(dir_ / "played" / "prefs.db");
    writePlayedStore(dir_ / "other");
    // The two stores differ in this one value, "stale copy" against "Ali", which lets expectValues
    // tell which file ended up in use.
    KeyValueStore::open(dir_ / "other")->setString("PlayernameKestrel", "stale copy");
    const std::string other = readBytes(dir_ / "other" / "prefs.db");

    struct Row {
        const char* name;
        // An empty optional means that the file does not exist at launch.
        std::optional<std::string> store, recovered, recoveredJournal;
        bool valuesKept;
    };
    // A recovered file is used only if prefs.db is gone and no journal lies beside it. In the last
    // row its content is complete, yet the journal marks it as unfinished, so the store starts
    // without values.
    const Row rows[] = {
        {"killed after the damaged store moved aside", std::nullopt, played, std::nullopt, true},
        {"killed before it moved: the store is checked again", played, other, std::nullopt, true},
        {"killed while writing the recovered values", played, other, std::string("half a journal"), true},
        {"a half-written recovered store is never used", std::nullopt, played, std::string("half a journal"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = dir_ / row.name;
        fs::create_directories(dir);
        // A copy from the interrupted launch is already there. It must keep its content, and
        // finishing the recovery must not add a second one.
        writeBytes(dir / "prefs.db.damaged-1", "the damaged store, set aside");
        if (row.store) writeBytes(dir / "prefs.db", *row.store);
        if (row.recovered) writeBytes(dir / "prefs.db.recovered", *row.recovered);
        if (row.recoveredJournal) writeBytes(dir / "prefs.db.recovered-journal", *row.recoveredJournal);

        LogCapture log;
        auto store = KeyValueStore::open(dir);
        EXPECT_EQ(log.count(LogLevel::Warning), 0u);
        EXPECT_FALSE(fs::exists(dir / "prefs.db.recovered"));
        EXPECT_FALSE(fs::exists(dir / "prefs.db.recovered-journal"));
        EXPECT_EQ(readBytes(dir / "prefs.db.damaged-1"), "the damaged store, set aside");
        EXPECT_FALSE(fs::exists(dir / "prefs.db.damaged-2"));
        if (row.valuesKept) expectValues(*store, 0, {});
        else EXPECT_FALSE(store->hasKey("TotalcashKestrel"));
    }
}

TEST_F(KeyValueStoreTest, DamagedFileTakesFirstFreeNumberWithItsCompanions) {
    // Number 1 is taken, so the new damage has to go to 2 without overwriting the earlier copy.
    writeBytes(dir_ / "prefs.db.damaged-1", "earlier damage");
    writeBytes(dir_ / "prefs.db", "garbage");
    // The log belongs to the damaged file and has to move under the same number. Left behind, it
    // would lie beside the new prefs.db.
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
    // The first path needs a directory below a regular file, the second names the file itself.
    // Neither can become a directory, whatever the user's permissions are.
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
        // The table disappears while the store is open, so its checks at opening have passed and
        // only later statements can fail.
        RawDb raw(dir_ / "prefs.db");
        ASSERT_EQ(raw.exec("DROP TABLE prefs"), SQLITE_OK);
    }
    LogCapture log;
    EXPECT_EQ(store->getInt("x", -1), -1);
    EXPECT_EQ(store->getString("x", "d"), "d");
    EXPECT_FALSE(store->hasKey("x"));
    // One error for each of the three reads above, each of which still returned its default.
    EXPECT_EQ(log.count(LogLevel::Error), 3u);
    store->setInt("x", 2);
    EXPECT_TRUE(log.has(LogLevel::Error, {"Saving", "x"}));
}

TEST_F(KeyValueStoreTest, SetWaitsOutABriefLockFromAnotherConnection) {
    auto store = KeyValueStore::open(dir_);
    RawDb raw(dir_ / "prefs.db");
    // Takes the write lock before the thread starts, so that the write below has something to wait
    // for.
    ASSERT_EQ(raw.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    // After this point `raw` is used only by the thread until it is joined, and it must outlive
    // the thread.
    std::thread release([&raw] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        raw.exec("COMMIT");
    });
    LogCapture log;
    store->setInt("x", 5);
    release.join();
    // A write that gave up while the lock was held would have logged an error. None may appear
    // when the lock lasts about 200 ms.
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
    // A null pointer stands for an unset variable. A relative or empty XDG_DATA_HOME is treated
    // like an unset one and leads to HOME, and with neither set the directory is relative to the
    // working directory.
    const Case cases[] = {
        {"/srv/xdg", "/home/pat", "/srv/xdg/kestrel"},
        {"relative/xdg", "/home/pat", "/home/pat/.local/share/kestrel"},
        {"", "/home/pat", "/home/pat/.local/share/kestrel"},
        {nullptr, "/home/pat", "/home/pat/.local/share/kestrel"},
        {nullptr, nullptr, "./kestrel-data"},
    };
    for (const auto& c : cases) {
        // Null pointers are replaced by a text because they cannot be formatted as strings.
        SCOPED_TRACE(fmt::format("XDG_DATA_HOME={} HOME={}", c.xdg ? c.xdg : "(unset)", c.home ? c.home : "(unset)"));
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), c.expected);
    }
}

}  // namespace
}  // namespace kestrel::engine

namespace kestrel::engine {
namespace {

TEST(KeyValueStoreTransaction, WritesTogetherAndNestedCallsJoinTheOuter) {
    // This test does not use the fixture, so it makes and removes a directory of its own.
    const auto dir = std::filesystem::temp_directory_path() / ("kestrel-kv-transaction-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        auto store = KeyValueStore::open(dir);
        EXPECT_TRUE(store->transaction([&] {
            store->setInt("a", 1);
            // The inner call must report success without ending the outer transaction, and "c" is
            // written after it to show that the outer one goes on.
            EXPECT_TRUE(store->transaction([&] { store->setString("b", "two"); }));
            store->setInt("c", 3);
        }));
        EXPECT_EQ(store->getInt("a"), 1);
    }
    // The first store is closed by now, so these reads show that the writes of both levels reached
    // the file.
    auto reopened = KeyValueStore::open(dir);
    EXPECT_EQ(reopened->getInt("a"), 1);
    EXPECT_EQ(reopened->getString("b"), "two");
    EXPECT_EQ(reopened->getInt("c"), 3);
    auto memory = KeyValueStore::openInMemory();
    EXPECT_TRUE(memory->transaction([&] { memory->setInt("x", 5); }));
    EXPECT_EQ(memory->getInt("x"), 5);
    // Closes the database before its directory is deleted.
    reopened.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrel::engine
