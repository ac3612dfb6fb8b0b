/*
 * Keeps the last copied text in one process-wide string and also hands it to SDL once its video
 * subsystem is up.
 */
#include "engine/platform/Clipboard.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace kestrel::engine {

namespace {
std::string& copied() {
    static std::string text;
    return text;
}
}  // namespace

bool Clipboard::setText(std::string_view text) {
    // Stored before SDL is tried, so text() returns it even after a refusal.
    copied() = std::string(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;  // no window: the process keeps it
    if (SDL_SetClipboardText(copied().c_str()) != 0) {
        Log::warning("Copying to the clipboard failed: {}", SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Clipboard::text() { return copied(); }

}  // namespace kestrel::engine
