#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace kestrel::engine {

namespace {

std::uint64_t voiceId(const AudioSource& s) {
    ObjectId id = s.id();
    return (std::uint64_t(id.slot) << 32) | id.generation;
}

float loudness(const AudioSource& s) { return s.mute ? 0.0f : s.volume; }

}  // namespace

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

void AudioSystem::setListenerVolume(float v) {
    listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (device_) device_->setListenerVolume(listenerVolume_);
}

bool AudioSystem::openDevice() {
    std::string error;
    device_ = AudioDevice::open(error);
    if (!device_) {
        Log::warning("No sound device ({}); the game plays silent", error);
        return false;
    }
    device_->setListenerVolume(listenerVolume_);
    return true;
}

void AudioSystem::started(const AudioSource& source) {
    ++starts_;
    if (device_) device_->play(voiceId(source), source.clip, loudness(source), source.pitch, source.loop);
}

void AudioSystem::stopped(const AudioSource& source) {
    if (device_) device_->stop(voiceId(source));
}

void AudioSystem::oneShot(const AudioSource& source, const AudioClipPtr& clip, float volumeScale) {
    if (device_) device_->playOneShot(clip, loudness(source) * volumeScale, source.pitch);
}

}  // namespace kestrel::engine
