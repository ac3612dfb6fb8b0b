/*
 * Switches full screen once; the key is saved only in the delayed step, so a launch ended before
 * then repeats the switch next time.
 */
#include "game/services/FullScreenController.h"

#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"

namespace kestrel {

using namespace engine;

void FullScreenController::Awake() {
    if (Prefs::getInt(kKey) != 0) return;
    Application::setFullScreen(false);
    invoke("FullScreenOn", 1.0f, [] {
        Application::setFullScreen(true);
        Prefs::setInt(kKey, 1);
    });
}

}  // namespace kestrel
