#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (functions loaded by epoxy).
// It turns SDL's events into the engine's input and presents the drawn frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {

class InputState;

struct WindowConfig {
    std::string title = "Kestrel";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    /// Opens the window and its GL context; null (with the reason in `error`) when no display or
    /// no GL 3.3 context can be had.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Feeds the frame's events to the input; false once the window was asked to close. Also
    /// carries out the input's requests: text entry on or off (SDL_StartTextInput and
    /// SDL_StopTextInput) and the captured mouse (SDL's relative mouse mode).
    bool pumpEvents(InputState& input);
    /// Shows the drawn frame.
    void present();
    /// Drawable size in pixels, as measured when the window opened and at every pumpEvents (on
    /// X11 from the X server, which knows it even when SDL does not).
    int width() const;
    int height() const;
    bool focused() const { return focused_; }
    /// A capture (a screenshot run) plays what its command line says and nothing else: from then
    /// on pumpEvents passes on only a request to close; keys, pointer, touches, pads and focus
    /// changes are dropped, and the size stays as it was measured.
    void setCapture(bool on) { capture_ = on; }
    bool capture() const { return capture_; }
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// The drawn frame's pixels, RGBA8, rows top to bottom.
    std::vector<std::uint8_t> readPixels() const;
    /// Writes the drawn frame as a PNG; false (logged) on failure.
    bool saveScreenshot(const std::string& path) const;

private:
    Window() = default;
    void followRequests(const InputState& input);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool focused_ = true;
    bool fullscreen_ = false;
    bool capture_ = false;
};

}  // namespace kestrel::engine
