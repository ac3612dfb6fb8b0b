#pragma once
// Input as game code reads it, sampled once at the start of each frame. A window feeds it from
// its events; tests queue input per frame through InputState.
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrel::engine {

enum class KeyCode : std::uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    LeftControl, RightControl, LeftShift, RightShift, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// The engine's input state: what the current frame sees, and what the next frame will see.
class InputState {
public:
    /// Makes queued changes the current frame's input. Called by the engine at frame start.
    void beginFrame();

    // Feeding (window events or tests): changes apply from the next frame.
    /// Key pressed: held from the next frame, and "went down" in that frame.
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    /// A press for exactly one frame: down in the next frame, up in the one after.
    void tapKey(KeyCode key);

    // Reading.
    bool key(KeyCode key) const { return held_[index(key)]; }
    bool keyDown(KeyCode key) const { return down_[index(key)]; }
    bool keyUp(KeyCode key) const { return up_[index(key)]; }
    /// "Horizontal" (A/D, arrows) and "Vertical" (S/W, arrows) in -1..1; other names read 0.
    float axis(std::string_view name) const;
    /// "Jump" (space): held.
    bool button(std::string_view name) const;

private:
    static std::size_t index(KeyCode k) { return std::size_t(k); }
    static constexpr std::size_t kKeys = std::size_t(KeyCode::Count);

    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::array<bool, kKeys> nextHeld_{};
    std::vector<KeyCode> tapped_;     // keys to release one frame after they went down
    std::vector<KeyCode> releaseNext_;
};

/// Static access to the engine's input for game code.
class Input {
public:
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    static float getAxis(std::string_view name);
    static bool getButton(std::string_view name);
};

}  // namespace kestrel::engine
