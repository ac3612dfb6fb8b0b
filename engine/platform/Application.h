#pragma once
// Requests game code makes of the application around it: quit, and switch full screen on or
// off. The app's loop carries them out once a frame (a headless run only quits); tests read them.
#include <optional>

namespace kestrel::engine {

class Application {
public:
    /// Asks the app to end after this frame.
    static void quit();
    static bool quitRequested();
    /// Asks the window to go full screen or back to a window.
    static void setFullScreen(bool on);
    /// The full-screen state last asked for (none yet: empty).
    static std::optional<bool> fullScreenWanted();
    /// Takes the pending full-screen request, if any (the window's loop).
    static std::optional<bool> takeFullScreenRequest();
    /// Forgets every request (a fresh launch, in tests).
    static void reset();
};

}  // namespace kestrel::engine
