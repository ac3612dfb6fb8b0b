#pragma once
// The sound card: mixes the voices the game starts on SDL's audio thread. The main thread only
// queues commands (start, stop, volume, pitch); the audio thread owns the voices and their positions.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kestrel::engine {

class AudioDevice {
public:
    /// Opens the default output; null (with the reason) when there is no usable device. What the
    /// sound libraries print on standard error meanwhile goes to the log at debug level instead.
    static std::unique_ptr<AudioDevice> open(std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Starts (or restarts) the voice of a source; a source plays one clip at a time.
    void play(std::uint64_t source, AudioClipPtr clip, float volume, float pitch, bool loop);
    /// A voice of its own that ends with its clip (one-shots).
    void playOneShot(AudioClipPtr clip, float volume, float pitch);
    void stop(std::uint64_t source);
    /// A playing source's new loudness (its volume times distance falloff).
    void setVolume(std::uint64_t source, float volume);
    /// A playing source's new pitch (playback rate; 1 is the clip's own).
    void setPitch(std::uint64_t source, float pitch);
    void setListenerVolume(float volume);

private:
    AudioDevice() = default;
    static std::unique_ptr<AudioDevice> probe(std::string& error);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::engine
