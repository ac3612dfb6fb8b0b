#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>
// Xlib's macros (through SDL_syswm.h) that clash with the engine's names.
#undef None

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace kestrel::engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;
    // What SDL was last told, so the input's requests reach it only when they change.
    bool textInput = false;
    bool relativeMouse = false;
    bool fullscreenAsked = false;
    // The window's size as last measured: in drawable pixels, and in the window coordinates that
    // mouse events use.
    int pixelWidth = 0, pixelHeight = 0;
    int pointWidth = 0, pointHeight = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    // On X11, SDL keeps the size it expects rather than the size the server has: a full-screen
    // switch that no window manager carries out (or that it undoes) leaves SDL a size the window
    // does not have, and no event tells it otherwise. The server is asked instead.
    Display* x11 = nullptr;
    ::Window x11Window = 0;
#endif

    /// Takes the window's size from where it is true: the X server, else SDL.
    void measure() {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (x11) {
            ::Window root = 0;
            int x = 0, y = 0;
            unsigned int w = 0, h = 0, border = 0, depth = 0;
            if (XGetGeometry(x11, x11Window, &root, &x, &y, &w, &h, &border, &depth)) {
                pixelWidth = pointWidth = int(w);  // X has no scaled points: one pixel each
                pixelHeight = pointHeight = int(h);
                return;
            }
        }
#endif
        SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
        SDL_GetWindowSize(window, &pointWidth, &pointHeight);
    }
    ~Impl() {
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }
};

namespace {

KeyCode keyFor(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        default: return KeyCode::None;
    }
}

GamepadButton buttonFor(Uint8 b, bool& known) {
    known = true;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: known = false; return GamepadButton::South;
    }
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
    // SDL would otherwise fall back to an off-screen driver and open a window nobody can see or
    // close. An explicit SDL_VIDEODRIVER (offscreen for tests and screenshots) is respected.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        error = "no display found (DISPLAY is not set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->impl_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        config.width, config.height, flags);
    if (!w->impl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w->impl_->window, &info) && info.subsystem == SDL_SYSWM_X11) {
        w->impl_->x11 = info.info.x11.display;
        w->impl_->x11Window = info.info.x11.window;
    }
#endif
    w->impl_->measure();
    // SDL starts with text input on; it stays off until a text field asks for it.
    SDL_StopTextInput();
    w->fullscreen_ = config.fullscreen;
    w->impl_->fullscreenAsked = config.fullscreen;
    Log::info("Window {}x{}, OpenGL {} on {}", w->width(), w->height(),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window::~Window() = default;

int Window::width() const { return impl_->pixelWidth; }

int Window::height() const { return impl_->pixelHeight; }

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::followRequests(const InputState& input) {
    Impl& im = *impl_;
    if (input.textInputActive() != im.textInput) {
        im.textInput = input.textInputActive();
        im.textInput ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    if (input.fullscreen() != im.fullscreenAsked) {
        im.fullscreenAsked = input.fullscreen();  // asked once, as the capture below
        setFullscreen(im.fullscreenAsked);
    }
    if (input.mouseCaptured() != im.relativeMouse) {
        // Relative mode hides the cursor and keeps reporting movement at the window's edges.
        im.relativeMouse = input.mouseCaptured();  // asked once, not again every frame on failure
        if (SDL_SetRelativeMouseMode(im.relativeMouse ? SDL_TRUE : SDL_FALSE) != 0) {
            Log::warning("Cannot capture the mouse: {}", SDL_GetError());
        }
    }
}

bool Window::pumpEvents(InputState& input) {
    // Requests made during the last frame, before this frame's events are read in their light.
    followRequests(input);
    // Every frame: a window manager may resize the window, or carry out a full-screen switch,
    // frames after it was asked.
    if (!capture_) impl_->measure();
    int w = width(), h = height();
    input.setScreenSize(w, h);
    // SDL measures from the top-left in window points; the engine from the bottom-left in pixels.
    const int ww = impl_->pointWidth, wh = impl_->pointHeight;
    float sx = ww > 0 ? float(w) / float(ww) : 1.0f, sy = wh > 0 ? float(h) / float(wh) : 1.0f;
    auto toScreen = [&](float x, float y) { return Vec2(x * sx, float(h) - y * sy); };
    const bool captured = SDL_GetRelativeMouseMode() == SDL_TRUE;
    bool open = true;
    bool resized = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (capture_) {
            if (e.type == SDL_QUIT) open = false;
            continue;
        }
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                resized = resized || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                    impl_->fullscreenAsked = !fullscreen_;
                    input.setFullscreen(impl_->fullscreenAsked);
                    setFullscreen(impl_->fullscreenAsked);
                    resized = true;
                }
                KeyCode k = keyFor(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                e.type == SDL_KEYDOWN ? input.pressKey(k) : input.releaseKey(k);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // A captured cursor stays where it was hidden; only its movement counts.
                if (!captured) input.mouseMove(toScreen(float(e.motion.x), float(e.motion.y)));
                input.mouseLook(Vec2(float(e.motion.xrel) * sx, -float(e.motion.yrel) * sy));
                break;
            case SDL_TEXTINPUT: input.typeText(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches arrive as finger events
                int index = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
                if (!captured) input.mouseMove(toScreen(float(e.button.x), float(e.button.y)));
                input.mouseButton(index, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p(e.tfinger.x * float(w), float(h) - e.tfinger.y * float(h));
                int id = int(e.tfinger.fingerId & 0x7fffffff);
                if (e.type == SDL_FINGERDOWN) input.touchDown(id, p);
                if (e.type == SDL_FINGERMOTION) input.touchMove(id, p);
                if (e.type == SDL_FINGERUP) input.touchUp(id, p);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    impl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                    Log::info("Gamepad connected: {}", SDL_GameControllerName(pad));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = impl_->pads.find(e.cdevice.which); it != impl_->pads.end()) {
                    SDL_GameControllerClose(it->second);
                    impl_->pads.erase(it);
                }
                // A pad pulled out mid-push sends no last axis event: its sticks would stay pushed.
                if (impl_->pads.empty()) {
                    for (int a = 0; a < int(GamepadAxis::Count); ++a) input.setGamepadAxis(GamepadAxis(a), 0.0f);
                    for (int b = 0; b < int(GamepadButton::Count); ++b) input.setGamepadButton(GamepadButton(b), false);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                float v = float(e.caxis.value) / 32767.0f;
                if (std::fabs(v) < 0.15f) v = 0.0f;  // stick dead zone
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: input.setGamepadAxis(GamepadAxis::LeftX, v); break;
                    case SDL_CONTROLLER_AXIS_LEFTY: input.setGamepadAxis(GamepadAxis::LeftY, -v); break;
                    case SDL_CONTROLLER_AXIS_RIGHTX: input.setGamepadAxis(GamepadAxis::RightX, v); break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: input.setGamepadAxis(GamepadAxis::RightY, -v); break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.setGamepadAxis(GamepadAxis::LeftTrigger, v); break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.setGamepadAxis(GamepadAxis::RightTrigger, v); break;
                    default: break;
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                bool known = false;
                GamepadButton b = buttonFor(e.cbutton.button, known);
                if (known) input.setGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default: break;
        }
    }
    followRequests(input);
    // A resize or a full-screen switch in this frame's events: the frame is drawn at the new size.
    if (resized) {
        impl_->measure();
        input.setScreenSize(width(), height());
    }
    return open;
}

void Window::present() { SDL_GL_SwapWindow(impl_->window); }

std::vector<std::uint8_t> Window::readPixels() const {
    int w = width(), h = height();
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top.
    std::vector<std::uint8_t> flipped(pixels.size());
    std::size_t row = std::size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::copy_n(&pixels[std::size_t(h - 1 - y) * row], row, &flipped[std::size_t(y) * row]);
    return flipped;
}

bool Window::saveScreenshot(const std::string& path) const {
    std::vector<std::uint8_t> pixels = readPixels();
    if (stbi_write_png(path.c_str(), width(), height(), 4, pixels.data(), width() * 4) == 0) {
        Log::error("Cannot write the screenshot '{}'", path);
        return false;
    }
    return true;
}

}  // namespace kestrel::engine
