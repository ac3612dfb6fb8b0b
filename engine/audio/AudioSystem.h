#pragma once
// Engine-wide audio state. Without a device (headless runs, no sound card) it keeps the listener
// volume and the timing only; with one it also hands the sources' clips to the mixer.
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrel::engine {

class AudioSource;
class AudioDevice;

class AudioSystem {
public:
    /// The running engine's audio.
    static AudioSystem& current();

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

    /// Once a frame with the listener's place (the main camera's): playing sources follow their
    /// volume and pitch, and positional ones fade with their distance from it.
    void update(const Vec3& listener);
    /// How loud a source is heard from the listener: its volume (0 when muted) times, by its
    /// spatial blend, min distance over distance, and nothing past its max distance.
    float heardLoudness(const AudioSource& source) const;

private:
    struct Live {
        Ref<AudioSource> source;
        std::uint64_t voice = 0;
        float sent = 0.0f;
        float sentPitch = 1.0f;
    };
    std::vector<Live> live_;  // sources whose clip the device is playing
    Vec3 listener_{0.0f};
    float listenerVolume_ = 1.0f;
    std::uint64_t starts_ = 0;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace kestrel::engine
