/*
 * Opens a SQLite database on disk with an in-memory fallback, and runs statements whose result
 * rows are not wanted.
 */
#include "sdk/LocalDatabase.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

namespace kestrel::sdk {

using namespace engine;

sqlite3* openLocalDatabase(std::filesystem::path& dir, bool dirSet, const std::string& fileName,
                           std::string_view owner) {
    if (!dirSet && KeyValueStore::exists() && KeyValueStore::current().persistent())
        dir = KeyValueStore::current().path().parent_path();
    const std::string path = dir.empty() ? std::string(":memory:") : (dir / fileName).string();
    if (!dir.empty()) {
        std::error_code ec;
        // The error code overload does not throw; a folder that cannot be made shows up as a
        // failed open below.
        std::filesystem::create_directories(dir, ec);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) return db;
    Log::warning("{}: could not open {}: falling back to memory", owner, path);
    // SQLite can hand back a handle even when the open fails, and it has to be closed before the
    // pointer is reused.
    sqlite3_close(db);
    db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) return db;
    sqlite3_close(db);
    return nullptr;
}

void execLocal(sqlite3* db, const char* sql, std::string_view owner) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::warning("{}: {}", owner, error ? error : "database error");
        sqlite3_free(error);
    }
}

}  // namespace kestrel::sdk
