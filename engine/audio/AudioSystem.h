#pragma once
// Engine-wide audio state. The silent backend (headless runs, no sound device) only keeps the
// listener volume and counts clip starts; a device backend mixes the playing sources.
#include <cstdint>

namespace kestrel::engine {

class AudioSource;

class AudioSystem {
public:
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    /// A source (re)started its clip.
    void started(const AudioSource&) { ++starts_; }
    /// Clip starts since launch (statistics; tests).
    std::uint64_t starts() const { return starts_; }

private:
    float listenerVolume_ = 1.0f;
    std::uint64_t starts_ = 0;
};

}  // namespace kestrel::engine
