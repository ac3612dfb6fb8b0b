#pragma once
// The engine's clocks, as game code reads them. All clocks are kept in integer microseconds;
// these accessors give float seconds.
#include <cstdint>

namespace kestrel::engine {

class Time {
public:
    /// Fixed physics step: 0.02 s of game time.
    static constexpr std::int64_t kFixedStepUs = 20000;

    /// Scaled seconds since the previous frame (0 while the time scale is 0). Inside FixedUpdate: the fixed step.
    static float deltaTime();
    /// Real seconds since the previous frame.
    static float unscaledDeltaTime();
    /// Game clock: scaled seconds since launch; stands still at time scale 0 and does not restart
    /// at scene loads. Inside FixedUpdate: the physics clock.
    static float time();
    /// Real seconds since launch.
    static float unscaledTime();
    static float fixedDeltaTime() { return float(kFixedStepUs) * 1e-6f; }
    static std::int64_t timeUs();
    /// The frame time in microseconds (the fixed step inside FixedUpdate): for sums that must not drift.
    static std::int64_t deltaUs();
    static std::int64_t unscaledTimeUs();
    /// 1 is normal speed, 0 stops game time, physics steps, timed calls and timed waits. Engine-wide;
    /// survives scene loads. Negative values are taken as 0.
    static float timeScale();
    static void setTimeScale(float scale);
    /// Frames started since launch (the first frame is 1).
    static std::int64_t frameCount();
    /// Frame rate the windowed loop aims for; 0 or less means as fast as the display allows.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// True while FixedUpdate hooks and the physics step run.
    static bool inFixedStep();
};

}  // namespace kestrel::engine
