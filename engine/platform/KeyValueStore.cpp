#include "engine/platform/KeyValueStore.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace kestrel::engine {
namespace fs = std::filesystem;

namespace {

// Long enough to ride out another process (a second game instance, a backup tool) holding the
// file for a moment, short enough that a stuck lock does not freeze the game.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kFileName = "prefs.db";
// Values read out of a damaged store are written here first and renamed into place once the
// damaged file has been moved aside, so at every moment one of the two names holds them.
constexpr const char* kRecoveredName = "prefs.db.recovered";
// Companion files SQLite keeps next to the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
    // No declared type, so the value keeps exactly the type it was bound with.
    " value NOT NULL)";
constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Every row in table order, without the key index: a damaged index must not hide rows. The
// reverse scan reaches the rows beyond a damaged table page.
constexpr const char* kScanForward = "SELECT rowid, key, kind, value FROM prefs NOT INDEXED ORDER BY rowid";
constexpr const char* kScanBackward = "SELECT rowid, key, kind, value FROM prefs NOT INDEXED ORDER BY rowid DESC";

constexpr std::string_view kKindInt = "int";
constexpr std::string_view kKindString = "string";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Leaves a shared statement ready for the next call, and drops the bound pointers (they are
// bound SQLITE_STATIC and point into the caller's string_views).
struct StmtReset {
    sqlite3_stmt* stmt;
    ~StmtReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would bind as NULL, not "".
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

// A stored int is an integer within int's range; anything else (a wider number, text, a real) is
// damage, never a different number.
std::optional<int> intValue(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 n = sqlite3_value_int64(value);
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

std::string describe(sqlite3* db, int code) {
    if (db != nullptr && sqlite3_errcode(db) == code) return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

// Integrity reports can run to many lines; the log wants one short line.
std::string oneLine(std::string_view text) {
    constexpr std::size_t kMax = 160;
    std::string out;
    for (char c : text.substr(0, kMax)) {
        if (c == '\n') out += "; ";
        else out += c;
    }
    if (text.size() > kMax) out += "...";
    return out;
}

enum class Failure {
    None,
    // The file itself is bad (not a database, corrupt, unreadable): move it aside and start over.
    Damaged,
    // The file may be fine but cannot be used right now (locked, read-only, disk full): leave it.
    Unusable,
};

Failure classify(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT: return Failure::Unusable;
        default: return Failure::Damaged;
    }
}

// An open, checked database with its statements. Empty (no db) only when even an in-memory
// database could not be created.
struct Connection {
    // Declared before the statements so it is closed after they are finalized.
    DbPtr db;
    StmtPtr select;
    StmtPtr upsert;
    fs::path path;
    bool persistent = false;
};

// One readable row of a damaged store.
struct SavedRow {
    sqlite3_int64 rowid = 0;
    std::string key;
    std::string_view kind;
    int number = 0;
    std::string text;
};

// What could still be read from a damaged store.
struct Salvage {
    std::vector<SavedRow> rows;        // one per key, in table order
    std::vector<std::string> leftOut;  // keys whose kind or value is damaged
    // Keys found in more than one row (a damaged index lets a write add a second one), each with
    // the value of the row that was dropped.
    std::vector<std::string> duplicates;
    bool incomplete = false;  // reading stopped at damage, so rows may be missing
};

struct Attempt {
    Connection connection;
    Failure failure = Failure::None;
    std::string reason;
    Salvage salvage;  // filled when the file is damaged
};

Attempt fail(sqlite3* db, int code, std::string_view what) {
    // A malformed schema's message quotes the damaged schema text, line breaks and all.
    return {{}, classify(code), fmt::format("{}: {}", what, oneLine(describe(db, code)))};
}

// Runs a pragma and hands back its first result column, or an error code.
int pragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        out = columnText(stmt.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads one scan's rows into `salvage` until it ends, hits damage, or (backward) reaches the rows
// the forward scan read, up to rowid `stopAt`. `highest` follows the largest rowid met. Returns
// false when it stopped at damage.
bool scanRows(sqlite3* db, const char* sql, Salvage& salvage, std::map<std::string, std::size_t>& byKey,
              std::optional<sqlite3_int64> stopAt, sqlite3_int64& highest) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return false;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = stmt.get();
        const sqlite3_int64 rowid = sqlite3_column_int64(row, 0);
        if (stopAt && rowid <= *stopAt) return true;
        highest = std::max(highest, rowid);
        if (sqlite3_column_type(row, 1) != SQLITE_TEXT) {
            salvage.leftOut.push_back(fmt::format("(row {})", rowid));
            continue;
        }
        SavedRow saved{rowid, std::string(columnText(row, 1)), {}, 0, {}};
        const std::string_view kind = columnText(row, 2);
        std::optional<int> number;
        if (kind == kKindInt && (number = intValue(sqlite3_column_value(row, 3)))) {
            saved.kind = kKindInt;
            saved.number = *number;
        } else if (kind == kKindString && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
            saved.kind = kKindString;
            saved.text = columnText(row, 3);
        } else {
            salvage.leftOut.push_back(std::move(saved.key));
            continue;
        }
        auto [it, added] = byKey.try_emplace(saved.key, salvage.rows.size());
        if (added) {
            salvage.rows.push_back(std::move(saved));
            continue;
        }
        // The row written last holds the value the game saved last; the other is named in the log.
        SavedRow& kept = salvage.rows[it->second];
        if (kept.rowid < rowid) std::swap(kept, saved);
        salvage.duplicates.push_back(
            fmt::format("'{}' (dropped the earlier '{}')", oneLine(saved.key),
                        oneLine(saved.kind == kKindInt ? std::to_string(saved.number) : saved.text)));
    }
    return rc == SQLITE_DONE;
}

// Reads every row that can still be read from a store that failed its checks.
Salvage salvage(sqlite3* db) {
    Salvage salvage;
    std::map<std::string, std::size_t> byKey;
    sqlite3_int64 highest = std::numeric_limits<sqlite3_int64>::min();
    if (!scanRows(db, kScanForward, salvage, byKey, std::nullopt, highest)) {
        salvage.incomplete = true;
        sqlite3_int64 ignored = 0;
        scanRows(db, kScanBackward, salvage, byKey, highest, ignored);
    }
    std::sort(salvage.rows.begin(), salvage.rows.end(),
              [](const SavedRow& a, const SavedRow& b) { return a.rowid < b.rowid; });
    std::erase_if(salvage.leftOut, [&byKey](const std::string& key) { return byKey.contains(key); });
    return salvage;
}

Attempt openChecked(const std::string& filename, bool onDisk, DbPtr& db);

// Opens and checks one database. Nothing is kept unless every step succeeds, so a caller that
// gets a failure can safely rename the file (the connection is already closed). A damaged file's
// readable rows come back with the failure.
Attempt tryOpen(const std::string& filename, bool onDisk) {
    DbPtr db;
    Attempt attempt = openChecked(filename, onDisk, db);
    if (attempt.failure == Failure::Damaged && db) attempt.salvage = salvage(db.get());
    return attempt;
}

Attempt openChecked(const std::string& filename, bool onDisk, DbPtr& db) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(filename.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return fail(db.get(), rc, "open");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // A checkpoint while closing a file that failed its checks would rewrite the very bytes we
    // are about to set aside for inspection.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (onDisk && sqlite3_db_readonly(db.get(), "main") == 1) return {{}, Failure::Unusable, "the file is read-only"};

    std::string mode;
    // The first real read of the file: a file that is not a database fails here.
    rc = pragmaText(db.get(), "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(db.get(), rc, "reading the file");
    if (onDisk && mode != "wal")
        Log::warning(
            "Saved progress at {} could not use write-ahead logging (mode '{}'); saves stay durable but slower",
            filename, mode);
    // FULL: a commit in WAL mode is synced to disk before the set returns.
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db.get(), rc, "synchronous");

    if (onDisk) {
        // The full check: the lighter quick_check does not compare the key index with the table,
        // and a key missing from the index reads as absent. On a store this size it costs well
        // under a millisecond.
        sqlite3_stmt* rawCheck = nullptr;
        rc = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &rawCheck, nullptr);
        StmtPtr check(rawCheck);
        if (rc != SQLITE_OK) return fail(db.get(), rc, "integrity check");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(db.get(), rc, "integrity check");
        if (rc == SQLITE_ROW && columnText(check.get(), 0) != "ok")
            return {{}, Failure::Damaged, "integrity check: " + oneLine(columnText(check.get(), 0))};
    }

    rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db.get(), rc, "creating the table");

    Connection conn;
    sqlite3_stmt* stmt = nullptr;
    // Kept for the store's lifetime; a table of some other shape fails here.
    rc = sqlite3_prepare_v3(db.get(), kSelect, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    conn.select.reset(stmt);
    if (rc != SQLITE_OK) return fail(db.get(), rc, "preparing reads");
    stmt = nullptr;
    rc = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    conn.upsert.reset(stmt);
    if (rc != SQLITE_OK) return fail(db.get(), rc, "preparing writes");

    // The file passed its checks: a normal close may checkpoint again.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    conn.db = std::move(db);
    conn.persistent = onDisk;
    if (onDisk) conn.path = filename;
    return {std::move(conn), Failure::None, {}};
}

Connection memoryConnection() {
    Attempt attempt = tryOpen(":memory:", false);
    if (attempt.connection.db) return std::move(attempt.connection);
    // Only out-of-memory gets here; an empty store keeps the never-null promise, and every set
    // will report that it was not kept.
    Log::error("Could not create an in-memory progress store ({})", attempt.reason);
    return {};
}

bool pathTaken(const fs::path& p) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the database and its companions to <file>.damaged-<N> (first N with no file of that
// name or its companions). Returns the new main path, or an empty path with `error` set.
fs::path moveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string();
    std::string target;
    for (int n = 1; n <= 9999 && target.empty(); ++n) {
        std::string candidate = fmt::format("{}.damaged-{}", base, n);
        bool free = !pathTaken(candidate);
        for (const char* suffix : kCompanionSuffixes) free = free && !pathTaken(candidate + suffix);
        if (free) target = std::move(candidate);
    }
    if (target.empty()) {
        error = "no free .damaged-<N> name";
        return {};
    }
    std::error_code ec;
    // Companions first: a stale -wal left beside a fresh database would be worse than a damaged
    // main file left in place (which is simply detected again next launch).
    for (const char* suffix : kCompanionSuffixes) {
        if (!pathTaken(base + suffix)) continue;
        fs::rename(base + suffix, target + suffix, ec);
        if (ec) {
            error = fmt::format("renaming {}{}: {}", base, suffix, ec.message());
            return {};
        }
    }
    fs::rename(file, target, ec);
    if (ec) {
        error = fmt::format("renaming {}: {}", base, ec.message());
        return {};
    }
    return target;
}

void removeWithCompanions(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : kCompanionSuffixes) fs::remove(file.string() + suffix, ec);
    fs::remove(file, ec);
}

// Makes renames in the directory survive a power cut, not only a killed process.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes rows through `db`'s own statement; the caller holds the transaction.
int insertRows(sqlite3* db, const std::vector<SavedRow>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kUpsert, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    for (const SavedRow& row : rows) {
        if (rc != SQLITE_OK) break;
        StmtReset reset{stmt.get()};
        rc = bindText(stmt.get(), 1, row.key);
        if (rc == SQLITE_OK) rc = bindText(stmt.get(), 2, row.kind);
        if (rc == SQLITE_OK)
            rc = row.kind == kKindInt ? sqlite3_bind_int(stmt.get(), 3, row.number) : bindText(stmt.get(), 3, row.text);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    return rc;
}

// Writes rows into an open store in one durable transaction.
bool carryRows(sqlite3* db, const std::vector<SavedRow>& rows, std::string& error) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = insertRows(db, rows);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = describe(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Builds a complete store file holding `rows` (table and rows in one transaction, so the file is
// either whole or has a journal beside it). Left with no companions, ready to be renamed.
bool writeRecovered(const fs::path& file, const std::vector<SavedRow>& rows, std::string& error) {
    removeWithCompanions(file);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = insertRows(db.get(), rows);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = describe(db.get(), rc);
    db.reset();
    if (rc != SQLITE_OK) removeWithCompanions(file);
    return rc == SQLITE_OK;
}

// A launch stopped after the damaged store was moved aside but before the recovered one took its
// name leaves the recovered file whole and no store: finish the move. Any other recovered file is
// stale (the store it was read from is still in place and is checked again) or half-written.
void settleRecovered(const fs::path& file, const fs::path& recovered) {
    const std::string name = recovered.string();
    bool leftover = pathTaken(recovered);
    for (const char* suffix : kCompanionSuffixes) leftover = leftover || pathTaken(name + suffix);
    if (!leftover) return;
    bool whole = pathTaken(recovered);
    for (const char* suffix : kCompanionSuffixes) whole = whole && !pathTaken(name + suffix);
    bool storeGone = !pathTaken(file);
    for (const char* suffix : kCompanionSuffixes) storeGone = storeGone && !pathTaken(file.string() + suffix);
    if (whole && storeGone) {
        std::error_code ec;
        fs::rename(recovered, file, ec);
        if (!ec) {
            syncDirectory(file.parent_path());
            Log::info("Finished recovering saved progress: moved {} to {}", name, file.string());
            return;
        }
        Log::error("Cannot move recovered saved progress {} to {} ({})", name, file.string(), ec.message());
        return;
    }
    removeWithCompanions(recovered);
}

std::string count(std::size_t n, std::string_view noun) { return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s"); }

// Names a few keys for the log.
std::string keyList(const std::vector<std::string_view>& keys) {
    constexpr std::size_t kShown = 40;
    std::string out;
    // A key read from a damaged row can be any bytes: oneLine keeps it on the line and short.
    for (std::size_t i = 0; i < keys.size() && i < kShown; ++i)
        out += fmt::format("{}'{}'", i ? ", " : "", oneLine(keys[i]));
    if (keys.size() > kShown) out += fmt::format(" and {} more", keys.size() - kShown);
    return out;
}

// The warning that a damaged store was set aside, and an info line naming what was carried over.
void reportRecovery(const fs::path& file, const std::string& reason, const fs::path& aside, const Salvage& salvage) {
    std::string lost;
    if (salvage.incomplete) lost += "; part of it could not be read, so some values may be lost";
    if (!salvage.leftOut.empty())
        lost += fmt::format("; {} left out (damaged)", count(salvage.leftOut.size(), "value"));
    if (salvage.rows.empty()) {
        Log::warning(
            "Saved progress at {} was damaged ({}); moved it to {} and started fresh: no values could "
            "be read from it",
            file.string(), reason, aside.string());
        return;
    }
    Log::warning(
        "Saved progress at {} was damaged ({}); moved it to {} and carried the {} that could still "
        "be read into a fresh store{}",
        file.string(), reason, aside.string(), count(salvage.rows.size(), "value"), lost);
    std::vector<std::string_view> keys;
    for (const SavedRow& row : salvage.rows) keys.push_back(row.key);
    std::string extra;
    if (!salvage.duplicates.empty()) {
        extra += "; stored more than once, kept the last value written: ";
        for (std::size_t i = 0; i < salvage.duplicates.size(); ++i) extra += (i ? ", " : "") + salvage.duplicates[i];
    }
    if (!salvage.leftOut.empty())
        extra += fmt::format("; left out: {}", keyList({salvage.leftOut.begin(), salvage.leftOut.end()}));
    Log::info("Recovered saved progress: {}{}", keyList(keys), extra);
}

}  // namespace

struct KeyValueStore::Impl : Connection {
    explicit Impl(Connection c) : Connection(std::move(c)) {}
    void write(std::string_view key, std::string_view kind, auto bindValue);
    int transactionDepth = 0;
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KeyValueStore::~KeyValueStore() = default;

KeyValueStore& KeyValueStore::current() { return subsystem<KeyValueStore>(); }
bool KeyValueStore::exists() { return findSubsystem<KeyValueStore>() != nullptr; }

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::make_unique<Impl>(memoryConnection())));
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& dataDir) {
    auto wrap = [](Connection c) {
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::make_unique<Impl>(std::move(c))));
    };

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        Log::error("Cannot use the data directory {} ({}); progress will not be kept this session", dataDir.string(),
                   ec ? ec.message() : "not a directory");
        return openInMemory();
    }

    const fs::path file = dataDir / kFileName;
    const fs::path recovered = dataDir / kRecoveredName;
    settleRecovered(file, recovered);
    const bool existed = pathTaken(file);
    Attempt attempt = tryOpen(file.string(), true);
    if (attempt.connection.db) return wrap(std::move(attempt.connection));

    // A file that was never there cannot be damaged: the directory or disk is the problem.
    if (!existed || attempt.failure == Failure::Unusable) {
        Log::error("Cannot open saved progress at {} ({}); progress will not be kept this session", file.string(),
                   attempt.reason);
        return openInMemory();
    }

    const Salvage& salvage = attempt.salvage;
    // Whatever store this session ends up with gets the values that could be read.
    auto withValues = [&salvage, &file](Connection c) {
        std::string error;
        if (c.db && !salvage.rows.empty() && !carryRows(c.db.get(), salvage.rows, error))
            Log::error("Could not carry the recovered values into saved progress at {} ({})", file.string(), error);
        return c;
    };
    std::string error;
    // On disk before the damaged file leaves its name; a failure here is not fatal, the values are
    // then written into the fresh store once it is open.
    bool staged = !salvage.rows.empty() && writeRecovered(recovered, salvage.rows, error);
    if (!salvage.rows.empty() && !staged)
        Log::warning(
            "Could not write the recovered values to {} ({}); writing them into the fresh store "
            "instead",
            recovered.string(), error);

    const fs::path aside = moveAside(file, error);
    if (aside.empty()) {
        if (staged) removeWithCompanions(recovered);
        Log::error(
            "Saved progress at {} is damaged ({}) and could not be moved aside ({}); "
            "progress will not be kept this session",
            file.string(), attempt.reason, error);
        return wrap(withValues(memoryConnection()));
    }
    if (staged) {
        fs::rename(recovered, file, ec);
        if (ec) {
            Log::error("Cannot move recovered saved progress {} to {} ({})", recovered.string(), file.string(),
                       ec.message());
            removeWithCompanions(recovered);
            staged = false;
        }
    }
    syncDirectory(dataDir);
    reportRecovery(file, attempt.reason, aside, salvage);

    Attempt fresh = tryOpen(file.string(), true);
    if (fresh.connection.db)
        return wrap(staged ? std::move(fresh.connection) : withValues(std::move(fresh.connection)));
    Log::error("Cannot start fresh saved progress at {} ({}); progress will not be kept this session", file.string(),
               fresh.reason);
    return wrap(withValues(memoryConnection()));
}

bool KeyValueStore::hasKey(std::string_view key) const {
    sqlite3_stmt* stmt = impl_->select.get();
    if (stmt == nullptr) return false;
    StmtReset reset{stmt};
    int rc = bindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::error("Reading saved progress '{}' failed: {}", key, describe(impl_->db.get(), rc));
    return false;
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    sqlite3_stmt* stmt = impl_->select.get();
    if (stmt == nullptr) return defaultValue;
    StmtReset reset{stmt};
    int rc = bindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (columnText(stmt, 0) != kKindInt) return defaultValue;
        if (std::optional<int> value = intValue(sqlite3_column_value(stmt, 1))) return *value;
        Log::warning("Saved progress '{}' holds '{}', which is not an int; reading it as {}", key,
                     oneLine(columnText(stmt, 1)), defaultValue);
        return defaultValue;
    }
    if (rc != SQLITE_DONE) Log::error("Reading saved progress '{}' failed: {}", key, describe(impl_->db.get(), rc));
    return defaultValue;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
    sqlite3_stmt* stmt = impl_->select.get();
    if (stmt == nullptr) return std::string(defaultValue);
    StmtReset reset{stmt};
    int rc = bindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && columnText(stmt, 0) == kKindString) return std::string(columnText(stmt, 1));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::error("Reading saved progress '{}' failed: {}", key, describe(impl_->db.get(), rc));
    return std::string(defaultValue);
}

void KeyValueStore::Impl::write(std::string_view key, std::string_view kind, auto bindValue) {
    sqlite3_stmt* stmt = upsert.get();
    if (stmt == nullptr) {
        Log::error("Saving progress '{}' failed: no store is open", key);
        return;
    }
    StmtReset reset{stmt};
    int rc = bindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = bindText(stmt, 2, kind);
    if (rc == SQLITE_OK) rc = bindValue(stmt);
    // Autocommit: the step is its own transaction, synced before it returns.
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) Log::error("Saving progress '{}' failed: {}", key, describe(db.get(), rc));
}

void KeyValueStore::setInt(std::string_view key, int value) {
    impl_->write(key, kKindInt, [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 3, value); });
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    impl_->write(key, kKindString, [value](sqlite3_stmt* stmt) { return bindText(stmt, 3, value); });
}

bool KeyValueStore::transaction(const std::function<void()>& writes) {
    sqlite3* db = impl_->db.get();
    if (db == nullptr || impl_->transactionDepth > 0) {
        // Inside an outer transaction the writes join it; with no store they fail one by one.
        ++impl_->transactionDepth;
        writes();
        --impl_->transactionDepth;
        return db != nullptr;
    }
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::error("Saving progress failed: cannot begin a transaction: {}", describe(db, rc));
        return false;
    }
    ++impl_->transactionDepth;
    writes();
    --impl_->transactionDepth;
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::error("Saving progress failed: {}", describe(db, rc));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

const fs::path& KeyValueStore::path() const { return impl_->path; }

bool KeyValueStore::persistent() const { return impl_->persistent; }

fs::path defaultDataDir() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        fs::path dir(xdg);
        if (dir.is_absolute()) return dir / "kestrel";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / "kestrel";
    return fs::path(".") / "kestrel-data";
}

}  // namespace kestrel::engine
