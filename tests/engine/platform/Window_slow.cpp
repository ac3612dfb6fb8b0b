// The window on a real X display (Xvfb): SDL's off-screen driver has no relative mouse mode and
// no window manager's resizes, so the captured mouse and the window's size are checked here.
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#undef None

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {
namespace {

TEST(WindowOnX, ACapturedMouseIsSdlsRelativeModeUntilItIsLetGo) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<Window> window = testing::openTestWindow(320, 180, error, testing::TestDisplay::X);
    if (!window) GTEST_SKIP() << error;

    InputState input;
    struct Row {
        const char* release;
        std::function<void(InputState&)> act;
    };
    const std::vector<Row> rows = {
        {"let go by the game", [](InputState& in) { in.setMouseCaptured(false); }},
        {"Escape",
         [](InputState& in) {
             in.tapKey(KeyCode::Escape);
             in.beginFrame();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.release);
        window->pumpEvents(input);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
        input.setMouseCaptured(true);
        window->pumpEvents(input);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
        row.act(input);
        window->pumpEvents(input);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
        input.beginFrame();
    }
}

// A capture (a screenshot run) leaves out whatever reaches the window: the same events reach
// the input of a window that is not capturing.
TEST(WindowCapture, DropsPointerKeysAndFocusButNotAClose) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<Window> window = testing::openTestWindow(320, 180, error);
    if (!window) GTEST_SKIP() << error;
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    struct Row {
        const char* event;
        std::function<void()> send;
        std::function<bool(const InputState&, const Window&)> arrived;
    };
    const std::vector<Row> rows = {
        {"pointer move",
         [&] {
             SDL_Event e{};
             e.type = SDL_MOUSEMOTION;
             e.motion.x = 100;
             e.motion.y = 50;
             e.motion.xrel = 30;
             push(e);
         },
         [](const InputState& in, const Window&) { return in.mousePosition() != Vec2(0.0f); }},
        {"mouse button",
         [&] {
             SDL_Event e{};
             e.type = SDL_MOUSEBUTTONDOWN;
             e.button.button = SDL_BUTTON_LEFT;
             e.button.x = 10;
             e.button.y = 10;
             push(e);
         },
         [](const InputState& in, const Window&) { return in.mouseButtonHeld(0); }},
        {"key",
         [&] {
             SDL_Event e{};
             e.type = SDL_KEYDOWN;
             e.key.keysym.sym = SDLK_SPACE;
             push(e);
         },
         [](const InputState& in, const Window&) { return in.key(KeyCode::Space); }},
        {"focus lost",
         [&] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
             push(e);
         },
         [](const InputState&, const Window& w) { return !w.focused(); }},
    };
    for (bool capture : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.event) + (capture ? ", capturing" : ", not capturing"));
            InputState input;
            window->setCapture(false);
            window->pumpEvents(input);  // what the window had queued before
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            push(e);
            window->pumpEvents(input);
            input = InputState();
            window->setCapture(capture);
            row.send();
            EXPECT_TRUE(window->pumpEvents(input));
            input.beginFrame();
            EXPECT_EQ(row.arrived(input, *window), !capture);
        }
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    InputState input;
    EXPECT_FALSE(window->pumpEvents(input)) << "a capture still closes when asked";
}

// What the X server shows of a window, as a player sees it: its real size and its pixels.
struct XPicture {
    int width = 0, height = 0;
    std::vector<std::array<int, 3>> rgb;  // rows top to bottom
    std::array<int, 3> at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool red(int x, int y) const {
        auto p = at(x, y);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
};

XPicture grab(Display* display, ::Window window) {
    XSync(display, False);
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    XPicture p;
    p.width = a.width;
    p.height = a.height;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return p;
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return mask ? int(((pixel >> shift) & mask) * 255 / mask) : 0;
    };
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            unsigned long px = XGetPixel(image, x, y);
            p.rgb.push_back(
                {channel(px, image->red_mask), channel(px, image->green_mask), channel(px, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return p;
}

class WindowSizeOnX : public testing::EngineTest {};

// A window made smaller by the window system, then switched to full screen and back with F11:
// each time the frame is drawn at the size the window really has, with the UI scaled to it (here
// no window manager carries out the switch, so the window keeps its size throughout).
TEST_F(WindowSizeOnX, FullScreenAndBackDrawAtTheWindowsRealSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<Window> window = testing::openTestWindow(640, 360, error, testing::TestDisplay::X);
    if (!window) GTEST_SKIP() << error;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;

    // A canvas with a red badge of 160 x 90 reference units in its top-right corner.
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->stretch();
    GameObject* badge = GameObject::create("Badge", &canvas->transform());
    badge->addComponent<RectTransform>()->place({1, 1}, {160, 90}, {0, 0}, {1, 1});
    badge->addComponent<Image>()->color = {1, 0, 0, 1};
    UiRenderer ui;
    {
        testing::DriverAllocations driverAllocations;
        ASSERT_TRUE(ui.init(error)) << error;
    }
    auto show = [&](int frameCount) {
        for (int i = 0; i < frameCount; ++i) {
            SDL_Delay(20);  // the server's answers arrive as events
            ASSERT_TRUE(window->pumpEvents(engine().input()));
            frames(1);
            testing::DriverAllocations driverAllocations;
            glViewport(0, 0, window->width(), window->height());
            glClearColor(0, 0, 0.3f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            ui.render(window->width(), window->height());
            window->present();
        }
    };

    // Resized from outside, as a user's drag on the frame does.
    XResizeWindow(display, xwindow, 400, 225);
    XSync(display, False);
    struct Row {
        const char* what;
        bool pressF11;
    };
    const Row rows[] = {{"resized", false}, {"full screen", true}, {"back", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.pressF11) {
            for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event e{};
                e.type = type;
                e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.key.keysym.sym = SDLK_F11;
                e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
                SDL_PushEvent(&e);
            }
        }
        show(10);
        const XPicture shown = grab(display, xwindow);
        ASSERT_EQ(shown.width, 400);
        ASSERT_EQ(shown.height, 225);
        EXPECT_EQ(window->width(), shown.width);
        EXPECT_EQ(window->height(), shown.height);
        EXPECT_EQ(engine().input().screenWidth(), shown.width);
        // The badge at the canvas scale of this size (400 / 1280): 50 x 28 pixels in the corner.
        EXPECT_TRUE(shown.red(shown.width - 3, 3)) << "the top-right corner shows the badge";
        EXPECT_TRUE(shown.red(shown.width - 45, 24));
        EXPECT_FALSE(shown.red(shown.width - 56, 3)) << "no wider than the scale of this size";
        EXPECT_FALSE(shown.red(shown.width - 3, 32));
    }
    EXPECT_FALSE(window->fullscreen()) << "pressed twice: full screen, then back to the window";
}

}  // namespace
}  // namespace kestrel::engine
