#pragma once
// Plays clips. Timing runs on real time (audio ignores the time scale), and is the same with or
// without a sound device: a clip "is playing" for its length divided by the pitch. A playing
// source's volume and pitch may change while it plays (an engine note following its speed): the
// sound follows them from the next frame.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace kestrel::engine {

class AudioSource final : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    /// Starts the clip when the object is activated.
    bool playOnAwake = false;
    /// 0 is flat (2-D), 1 fully positional.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float dopplerLevel = 1.0f;

    /// Restarts the source with its clip, replacing whatever it was playing.
    void play();
    void stop();
    /// Plays a clip over the source's own without replacing it.
    void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    /// True while the clip (or a one-shot) is sounding; a looping clip plays until stopped.
    bool isPlaying() const;
    /// Seconds into the current clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::int64_t startUs_ = 0;
    std::int64_t endUs_ = 0;  // end of the main clip (ignored when looping)
    std::int64_t oneShotEndUs_ = 0;
    bool playing_ = false;
};

/// The global listener.
class AudioListener {
public:
    /// 0 to 1; engine-wide, survives scene loads, not saved.
    static float volume();
    static void setVolume(float v);
};

}  // namespace kestrel::engine
