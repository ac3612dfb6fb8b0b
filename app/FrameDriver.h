#pragma once
// One frame of the app, the same in the window and headless: the engine's frame, then what the
// app does after it every frame (the listener follows the main camera in the window; the start-up
// screen leads on into the battle; the bots of --bots are placed once the battle has begun; the
// battle's first frame is noted on the real clock).
#include "app/CommandLine.h"

#include <cstdint>

namespace kestrel::engine {
class Engine;
}

namespace kestrel::app {

class FrameDriver {
public:
    /// `windowed`: the frames are real ones, heard through the sound device.
    FrameDriver(engine::Engine& engine, const Options& options, bool windowed);

    /// One frame on the headless clock.
    void step();
    /// One frame that lasted realDeltaUs of real time.
    void step(std::int64_t realDeltaUs);

    /// The unscaled clock at the end of the latest battle's first frame; -1 before the first.
    std::int64_t battleStartUs() const { return battleStartUs_; }

private:
    void afterFrame();

    engine::Engine& engine_;
    const Options& options_;
    bool windowed_;
    bool enteredBattle_ = false;
    bool menuAsked_ = false;
    int battleFrames_ = 0;
    std::int64_t battleStartUs_ = -1;
    const void* battle_ = nullptr;  // the match controller of the battle under way
};

}  // namespace kestrel::app
