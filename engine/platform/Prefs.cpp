#include "engine/platform/Prefs.h"

#include "engine/core/Engine.h"
#include "engine/platform/KeyValueStore.h"

namespace kestrel::engine {

bool Prefs::hasKey(std::string_view key) { return Engine::current().store().hasKey(key); }
int Prefs::getInt(std::string_view key, int defaultValue) { return Engine::current().store().getInt(key, defaultValue); }
void Prefs::setInt(std::string_view key, int value) { Engine::current().store().setInt(key, value); }
std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    return Engine::current().store().getString(key, defaultValue);
}
void Prefs::setString(std::string_view key, std::string_view value) { Engine::current().store().setString(key, value); }

}  // namespace kestrel::engine
