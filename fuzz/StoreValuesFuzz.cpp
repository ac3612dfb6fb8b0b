// The saved store's values as the game reads them back. The input is a list of rows (key, kind,
// value; fields split at NUL bytes, rows at 0x01) written straight into prefs.db behind the
// store's back, as a damaged or hand-edited file would hold them; then the store is opened as the
// game opens it and every key the game reads is read the way the game reads it: the numbers
// (cash, unlocked missions, the sensitivity index), the unlock flag strings, the name, dates.
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kNumbers[] = {"Totalcash", "Totalmissionsunlocked", "Sensitivityvalue"};
const char* const kStrings[] = {"Gunsunlocked", "Charactersunlocked", "Vehiclesunlocked", "Modeunlocked",
                                "Playername",   "Tutorialshown",      "Lastrewarddate"};

fs::path scratch() {
    static const fs::path dir = fs::temp_directory_path() / ("kestrel-fuzz-store-" + std::to_string(::getpid()));
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = scratch();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    // A store as the game makes it, then the rows put in by hand.
    { kestrel::engine::KeyValueStore::open(dir)->setInt("Totalcash", 0); }
    sqlite3* db = nullptr;
    if (sqlite3_open((dir / "prefs.db").string().c_str(), &db) != SQLITE_OK) std::abort();
    std::vector<std::string> fields(1);
    auto flush = [&] {
        if (fields.size() >= 3) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &stmt,
                               nullptr);
            sqlite3_bind_text(stmt, 1, fields[0].data(), int(fields[0].size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, fields[1].size() % 2 ? "int" : "string", -1, SQLITE_STATIC);
            // The value as text, as a number or as a blob, by the third field's first byte.
            const std::string& v = fields[2];
            const int as = v.empty() ? 0 : v[0] % 3;
            if (as == 0) sqlite3_bind_text(stmt, 3, v.data(), int(v.size()), SQLITE_TRANSIENT);
            if (as == 1) sqlite3_bind_int64(stmt, 3, std::int64_t(std::strtoll(v.c_str() + 1, nullptr, 10)));
            if (as == 2) sqlite3_bind_blob(stmt, 3, v.data(), int(v.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
        }
        fields.assign(1, std::string());
    };
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 1) {
            flush();
        } else if (data[i] == 0) {
            fields.emplace_back();
        } else {
            fields.back().push_back(char(data[i]));
        }
    }
    flush();
    sqlite3_close(db);

    auto store = kestrel::engine::KeyValueStore::open(dir);
    int sum = 0;
    for (const char* key : kNumbers) sum += store->getInt(key, 1) & 1;
    for (const char* key : kStrings) {
        const std::string flags = store->getString(key, "0");
        // The unlock strings are read a position at a time.
        for (std::size_t i = 0; i < flags.size() && i < 32; ++i) sum += flags[i] == '1';
    }
    // Whatever was read, the store still takes writes and gives them back.
    store->setInt("Totalcash", sum);
    if (store->getInt("Totalcash", -1) != sum) std::abort();
    return 0;
}
