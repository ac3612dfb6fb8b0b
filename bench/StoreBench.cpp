// Opening the saved-progress store, which the game does once at start-up: the whole open (file
// checks, the integrity check, statements, and the close), and the two SQLite checks alone on
// the same file. A played store holds about 25 keys; 1000 shows how the check grows.
#include "engine/platform/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace kestrel::engine;
namespace fs = std::filesystem;

// A store directory with `keys` values (half ints, half 23-character flag strings), removed
// with the object.
struct StoreDir {
    fs::path dir;
    explicit StoreDir(int keys)
        : dir(fs::temp_directory_path() / fmt::format("kestrel-bench-store-{}-{}", ::getpid(), keys)) {
        fs::remove_all(dir);
        auto store = KeyValueStore::open(dir);
        for (int i = 0; i < keys; ++i) {
            if (i % 2 == 0) store->setInt(fmt::format("Key{}Kestrel", i), i * 1000);
            else store->setString(fmt::format("Key{}Kestrel", i), "10000000000000000000000");
        }
    }
    ~StoreDir() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_StoreOpen(benchmark::State& state) {
    StoreDir store(int(state.range(0)));
    for (auto _ : state) {
        auto opened = KeyValueStore::open(store.dir);
        benchmark::DoNotOptimize(opened->getInt("Key0Kestrel"));
    }
}
BENCHMARK(BM_StoreOpen)->Arg(25)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Range(1): 0 = quick_check, 1 = integrity_check.
void BM_StoreCheck(benchmark::State& state) {
    StoreDir store(int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open((store.dir / "prefs.db").c_str(), &db);
    const char* sql = state.range(1) == 0 ? "PRAGMA quick_check" : "PRAGMA integrity_check";
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(stmt));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    state.SetLabel(state.range(1) == 0 ? "quick_check" : "integrity_check");
}
BENCHMARK(BM_StoreCheck)->ArgsProduct({{25, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
