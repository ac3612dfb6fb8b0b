#pragma once
// The saved-progress store as game code uses it: the running engine's key-value store.
#include <functional>
#include <string>
#include <string_view>

namespace kestrel::engine {

class Prefs {
public:
    static bool hasKey(std::string_view key);
    /// 0 (or the given default) when the key is absent, holds a string, or holds a number outside int.
    static int getInt(std::string_view key, int defaultValue = 0);
    /// Committed durably before it returns.
    static void setInt(std::string_view key, int value);
    /// "" (or the given default) when the key is absent or holds an integer.
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    static void setString(std::string_view key, std::string_view value);
    /// Runs writes as one durable transaction: all of them or none survive a crash.
    static bool transaction(const std::function<void()>& writes);
};

}  // namespace kestrel::engine
