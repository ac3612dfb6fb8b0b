/*
 * Process-wide flags hold what game code asked for until a caller reads them; nothing here acts on
 * a request. The quit flag stays set until reset().
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"

namespace kestrel::engine {

namespace {
bool quitting = false;
std::optional<bool> wanted;
// Taking a request empties this but not wanted.
std::optional<bool> pending;
}  // namespace

void Application::quit() {
    if (!quitting) Log::info("the app was asked to quit");
    quitting = true;
}
bool Application::quitRequested() { return quitting; }
void Application::setFullScreen(bool on) { wanted = pending = on; }
std::optional<bool> Application::fullScreenWanted() { return wanted; }
std::optional<bool> Application::takeFullScreenRequest() {
    std::optional<bool> r = pending;
    pending.reset();
    return r;
}
void Application::reset() {
    quitting = false;
    wanted.reset();
    pending.reset();
}

}  // namespace kestrel::engine
