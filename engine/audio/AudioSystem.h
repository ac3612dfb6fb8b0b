#pragma once
// Engine-wide audio state. Without a device (headless runs, no sound card) it keeps the listener
// volume and the timing only; with one it also hands the sources' clips to the mixer.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace kestrel::engine {

class AudioSource;
class AudioDevice;

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v);
    /// Opens the sound card; false (the game stays silent, with a log line) when there is none.
    bool openDevice();
    bool hasDevice() const { return device_ != nullptr; }

    /// A source (re)started its clip.
    void started(const AudioSource& source);
    void stopped(const AudioSource& source);
    void oneShot(const AudioSource& source, const AudioClipPtr& clip, float volumeScale);
    /// Clip starts since launch (statistics; tests).
    std::uint64_t starts() const { return starts_; }

private:
    float listenerVolume_ = 1.0f;
    std::uint64_t starts_ = 0;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace kestrel::engine
