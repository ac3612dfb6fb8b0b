/*
 * Forwards each call to KeyValueStore::current(), looked up anew every time, so no store is held
 * here and callers need a running engine's store.
 */
#include "engine/platform/Prefs.h"

#include "engine/platform/KeyValueStore.h"

namespace kestrel::engine {

bool Prefs::hasKey(std::string_view key) { return KeyValueStore::current().hasKey(key); }
int Prefs::getInt(std::string_view key, int defaultValue) { return KeyValueStore::current().getInt(key, defaultValue); }
void Prefs::setInt(std::string_view key, int value) { KeyValueStore::current().setInt(key, value); }
std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    return KeyValueStore::current().getString(key, defaultValue);
}
void Prefs::setString(std::string_view key, std::string_view value) { KeyValueStore::current().setString(key, value); }
// Sets made through Prefs inside writes reach the current store too, and so join this transaction.
bool Prefs::transaction(const std::function<void()>& writes) { return KeyValueStore::current().transaction(writes); }

}  // namespace kestrel::engine
