#pragma once
// Input as game code reads it, sampled once at the start of each frame. A window feeds it from
// its events; tests feed it the same way. Whatever is fed applies from the next frame, and every
// reading stays the same for the whole frame.
//
// Screen positions are pixels with the origin at the bottom-left corner (the window flips its
// top-left event coordinates before feeding them).
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel::engine {

// The keys by kind, a row each.
// clang-format off
enum class KeyCode : std::uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    LeftControl, RightControl, LeftShift, RightShift, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Delete, Home, End,
    Count
};
// clang-format on

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Canceled;
    /// Screen pixels, origin bottom-left.
    Vec2 position{0.0f, 0.0f};
    /// Movement since the last frame (zero in the frame the touch began).
    Vec2 deltaPosition{0.0f, 0.0f};
};

/// Sticks read -1..1 with +Y up (the window flips SDL's +Y-down); triggers read 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Named by position, so South is A on an Xbox pad and Cross on a PlayStation pad.
enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

/// The engine's input state: what the current frame sees, and what the next frame will see.
class InputState {
public:
    /// The running engine's input.
    static InputState& current();

    /// The finger id of the touch the left mouse button stands in for. Fed fingers must be >= 0.
    static constexpr int kMouseFingerId = -1;
    static constexpr int kMouseButtons = 3;

    /// Makes queued changes the current frame's input. Called by the engine at frame start.
    void beginFrame();

    // ---- Feeding (window events or tests): everything applies from the next frame -------------
    // Button-like input changes at most once per frame: a press and release fed within one frame
    // show as down in the next frame and up in the one after, so a quick tap is never lost.

    /// Key pressed: held from the next frame, and "went down" in that frame.
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    /// A press for exactly one frame: down in the next frame, up in the one after.
    void tapKey(KeyCode key);

    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId, Vec2 position);
    /// The system took the touch away (a call, a gesture): phase Canceled for one frame.
    void touchCancel(int fingerId);

    void mouseMove(Vec2 position);
    /// Button 0 left, 1 right, 2 middle.
    void mouseButton(int index, bool down);
    /// Relative mouse movement in pixels (+Y up), fed whatever the cursor does; it looks around
    /// (lookDelta) while the right button is held or the mouse is captured.
    void mouseLook(Vec2 delta);
    /// Text the system composed from key presses, UTF-8 (accents and dead keys included), in
    /// typing order. Pieces fed within one frame join up.
    void typeText(std::string_view utf8);

    void setGamepadAxis(GamepadAxis axis, float value);
    void setGamepadButton(GamepadButton button, bool down);

    /// Window size in pixels (1280 x 720 until told otherwise).
    void setScreenSize(int width, int height);

    // ---- Requests the window carries out (headless, they are only recorded) -------------------
    // These take effect at once: they are state the window mirrors, not input.

    /// Captured mouse: the window hides the cursor and reports only relative movement, all of
    /// which looks around. Escape going down releases it.
    void setMouseCaptured(bool on) { mouseCaptured_ = on; }
    bool mouseCaptured() const { return mouseCaptured_; }
    /// A text field is being edited: the window asks the system for text (and, where it has
    /// one, its on-screen keyboard or input method).
    void setTextInputActive(bool on) { textInputActive_ = on; }
    bool textInputActive() const { return textInputActive_; }

    /// Full screen on or off: the window switches when this differs from what it last did, and
    /// its own switch (F11) sets it too.
    void setFullscreen(bool on) { fullscreen_ = on; }
    bool fullscreen() const { return fullscreen_; }

    /// When off, only the first touch is reported; a touch that begins while another is down is
    /// ignored for its whole life. The switch is read at the next frame start.
    void setMultiTouchEnabled(bool on) { multiTouchNext_ = on; }
    bool multiTouchEnabled() const { return multiTouchNext_; }

    // ---- Reading ------------------------------------------------------------------------------
    bool key(KeyCode key) const { return keys_.held[index(key)]; }
    bool keyDown(KeyCode key) const { return keys_.down[index(key)]; }
    bool keyUp(KeyCode key) const { return keys_.up[index(key)]; }
    /// Escape, which is also what the window feeds for a phone's back key.
    bool backKeyDown() const { return keyDown(KeyCode::Escape); }

    /// "Horizontal" (A/D, left/right arrows, left stick X) and "Vertical" (S/W, down/up arrows,
    /// left stick Y) in -1..1: the keys or the stick, whichever is pushed further. Other names read 0.
    float axis(std::string_view name) const;
    /// "Jump" (Space or the gamepad's South button). Other names read false.
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;

    /// Touches this frame in the order they began; the mouse stands in as touch 0 while its left
    /// button is held and no finger is down (a press made while the mouse is captured is not one).
    int touchCount() const { return int(reported_.size()); }
    /// Out of range gives a default touch (phase Canceled).
    Touch touch(int index) const;

    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta() const { return mousePosition_ - mousePrevious_; }
    bool mouseButtonHeld(int index) const { return validMouse(index) && mouse_.held[std::size_t(index)]; }
    bool mouseButtonDown(int index) const { return validMouse(index) && mouse_.down[std::size_t(index)]; }
    bool mouseButtonUp(int index) const { return validMouse(index) && mouse_.up[std::size_t(index)]; }
    /// Mouse movement that looks around this frame, pixels (+Y up): the relative movement fed
    /// while the right button was held or the mouse captured; zero otherwise.
    Vec2 lookDelta() const { return lookDelta_; }
    /// The text typed for this frame, UTF-8; empty when none.
    const std::string& inputString() const { return inputString_; }

    float gamepadAxis(GamepadAxis axis) const { return axes_[std::size_t(axis)]; }
    bool gamepadButton(GamepadButton b) const { return pad_.held[std::size_t(b)]; }
    bool gamepadButtonDown(GamepadButton b) const { return pad_.down[std::size_t(b)]; }
    bool gamepadButtonUp(GamepadButton b) const { return pad_.up[std::size_t(b)]; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    static std::size_t index(KeyCode k) { return std::size_t(k); }
    static bool validMouse(int i) { return i >= 0 && i < kMouseButtons; }

    /// Held / went down / went up for a set of buttons, fed by a queue of presses and releases.
    template <std::size_t N>
    struct Buttons {
        std::array<bool, N> held{};
        std::array<bool, N> down{};
        std::array<bool, N> up{};
        std::vector<std::pair<std::size_t, bool>> queue;
        void feed(std::size_t i, bool on) { queue.emplace_back(i, on); }
        void apply();
    };

    struct TrackedTouch {
        Touch touch;
        Vec2 previous{0.0f, 0.0f};
        bool secondary = false;  // began while another touch was down
    };
    enum class TouchEvent : std::uint8_t { Down, Move, Up, Cancel };
    struct QueuedTouch {
        TouchEvent event;
        int fingerId;
        Vec2 position;
    };

    bool buttonHeldLastFrame(std::string_view name) const;
    void queueTouch(TouchEvent event, int fingerId, Vec2 position);
    void applyTouches();
    void applyMouseTouch();
    TrackedTouch* findTouch(int fingerId);

    static constexpr std::size_t kKeys = std::size_t(KeyCode::Count);
    static constexpr std::size_t kPadButtons = std::size_t(GamepadButton::Count);
    static constexpr std::size_t kAxes = std::size_t(GamepadAxis::Count);

    Buttons<kKeys> keys_;
    Buttons<std::size_t(kMouseButtons)> mouse_;
    Buttons<kPadButtons> pad_;

    std::vector<TrackedTouch> touches_;
    std::vector<QueuedTouch> touchQueue_;
    bool mouseTouchLive_ = false;  // the left button's stand-in touch exists
    TrackedTouch mouseTouch_;
    std::vector<Touch> reported_;
    bool multiTouch_ = true;
    bool multiTouchNext_ = true;

    Vec2 mousePosition_{0.0f, 0.0f};
    Vec2 mousePrevious_{0.0f, 0.0f};
    Vec2 mouseNext_{0.0f, 0.0f};

    Vec2 lookDelta_{0.0f, 0.0f};
    Vec2 lookNext_{0.0f, 0.0f};
    bool mouseCaptured_ = false;
    bool fullscreen_ = false;

    std::string inputString_;
    std::string textNext_;
    bool textInputActive_ = false;

    std::array<float, kAxes> axes_{};
    std::array<float, kAxes> axesNext_{};

    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    int screenWidthNext_ = 1280;
    int screenHeightNext_ = 720;
};

/// Static access to the engine's input for game code.
class Input {
public:
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    static float getAxis(std::string_view name);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    static bool backKeyDown();

    static int touchCount();
    static Touch getTouch(int index);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);

    static Vec2 mousePosition();
    static bool getMouseButton(int index);
    static bool getMouseButtonDown(int index);
    static bool getMouseButtonUp(int index);
    static Vec2 lookDelta();
    static bool mouseCaptured();
    static void setMouseCaptured(bool on);
    static bool fullscreen();
    static void setFullscreen(bool on);

    static const std::string& inputString();
    static bool textInputActive();
    static void setTextInputActive(bool on);

    static float getGamepadAxis(GamepadAxis axis);
    static bool getGamepadButton(GamepadButton button);
    static bool getGamepadButtonDown(GamepadButton button);

    static int screenWidth();
    static int screenHeight();
};

}  // namespace kestrel::engine
