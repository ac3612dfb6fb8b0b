#pragma once
// Saved progress: a small typed key-value store kept in one SQLite file. Every set is on disk
// before it returns, so a crash or power cut never loses a value the game was told it saved.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel::engine {

class KeyValueStore {
public:
    /// Opens (creating if needed) `prefs.db` in dataDir after a full integrity check; a damaged file is moved
    /// aside and its readable values carried into a fresh store; an unusable directory falls back to memory.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& dataDir);
    /// An in-memory store: nothing is kept after it is destroyed.
    static std::unique_ptr<KeyValueStore> openInMemory();
    /// The running engine's store (saved progress).
    static KeyValueStore& current();
    /// Whether a running engine has a store.
    static bool exists();

    /// Closes the database.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// True when a value of either kind is stored under key.
    bool hasKey(std::string_view key) const;
    /// The int stored under key; defaultValue when absent, stored as a string, or unreadable (a stored
    /// number outside int's range is damage: it reads as defaultValue, with a warning).
    int getInt(std::string_view key, int defaultValue = 0) const;
    /// Stores an int under key (replacing a string there), durably before returning.
    void setInt(std::string_view key, int value);
    /// The string stored under key; defaultValue when absent, stored as an int, or unreadable.
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    /// Stores a string under key (replacing an int there), durably before returning.
    void setString(std::string_view key, std::string_view value);

    /// Runs writes (sets on this store) as one durable transaction: after a crash either all of them are
    /// on disk or none. Nested calls join the outer one. False when the transaction could not be committed.
    bool transaction(const std::function<void()>& writes);

    /// The database file; empty for an in-memory store.
    const std::filesystem::path& path() const;
    /// False when values are not kept on disk (in-memory, including the fallback).
    bool persistent() const;

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

/// $XDG_DATA_HOME/kestrel, else $HOME/.local/share/kestrel, else ./kestrel-data (a relative XDG_DATA_HOME is ignored).
std::filesystem::path defaultDataDir();

}  // namespace kestrel::engine
