#pragma once
// The SQLite file a stand-in service keeps its own records in, beside the game's store.
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace kestrel::sdk {

/// Opens `fileName` in `dir`. Unless `dirSet`, `dir` becomes the folder of the game's store
/// when that store is on disk. With no folder, or when the file cannot be opened (logged), the
/// records live in memory. Null only when not even memory can be opened. `owner` heads the log
/// lines.
sqlite3* openLocalDatabase(std::filesystem::path& dir, bool dirSet, const std::string& fileName,
                           std::string_view owner);
/// Runs `sql` on `db`; a failure is logged under `owner` and otherwise ignored.
void execLocal(sqlite3* db, const char* sql, std::string_view owner);

}  // namespace kestrel::sdk
