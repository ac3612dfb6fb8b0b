/*
 * Works out from the clock when a source's clip and its one-shots end, and passes starts and stops
 * on to AudioSystem. isPlaying() and time() use those stored times and never ask the device.
 * playing_ alone doesn't mean sound: it stays true after a clip that isn't looping has run out.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {
namespace {

// A 2 s clip at pitch 2 lasts 1,000,000 us; the floor avoids dividing by zero at pitch 0.
std::int64_t durationUs(const AudioClip& clip, float pitch) {
    float p = std::max(std::fabs(pitch), 0.01f);
    return std::int64_t(std::llround(double(clip.length()) / double(p) * 1e6));
}

}  // namespace

void AudioSource::play() {
    if (!clip) {
        playing_ = false;
        return;
    }
    startUs_ = Time::unscaledTimeUs();
    endUs_ = startUs_ + durationUs(*clip, pitch);
    playing_ = true;
    AudioSystem::current().started(*this);
}

void AudioSource::stop() {
    if (AudioSystem* audio = findSubsystem<AudioSystem>(); audio && playing_) audio->stopped(*this);
    playing_ = false;
    oneShotEndUs_ = 0;
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    std::int64_t now = Time::unscaledTimeUs();
    // A short one-shot started over a longer one must not bring the end forward.
    oneShotEndUs_ = std::max(oneShotEndUs_, now + durationUs(*oneShot, pitch));
    AudioSystem::current().oneShot(*this, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
    std::int64_t now = Time::unscaledTimeUs();
    bool main = playing_ && (loop || now < endUs_);
    return main || now < oneShotEndUs_;
}

float AudioSource::time() const {
    if (!playing_ || !clip) return 0.0f;
    float t = float(Time::unscaledTimeUs() - startUs_) * 1e-6f * std::fabs(pitch);
    // For a 1.5 s clip, t = 4 gives 1.0 when looping and 1.5 otherwise.
    return loop && clip->length() > 0 ? std::fmod(t, clip->length()) : std::min(t, clip->length());
}

void AudioSource::OnEnable() {
    if (playOnAwake) play();
}

void AudioSource::OnDisable() { stop(); }

float AudioListener::volume() { return AudioSystem::current().listenerVolume(); }
void AudioListener::setVolume(float v) { AudioSystem::current().setListenerVolume(v); }

}  // namespace kestrel::engine
