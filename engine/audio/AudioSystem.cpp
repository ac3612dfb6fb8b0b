/*
 * Turns sources into device voices and keeps the device in step with them. started() records in
 * live_ what was sent for a voice, update() sends volume and pitch again when they have moved, and
 * stopped() drops the record. Without a device the listener's position, its volume and the count
 * of starts are still kept.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

namespace {

// Slot 3 with generation 7 gives 3 * 2^32 + 7, so two sources sharing a slot number but not a
// generation get different voices.
std::uint64_t voiceId(const AudioSource& s) {
    ObjectId id = s.id();
    return (std::uint64_t(id.slot) << 32) | id.generation;
}

}  // namespace

float AudioSystem::heardLoudness(const AudioSource& s) const {
    if (s.mute) return 0.0f;
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return s.volume;
    const float d = glm::distance(s.transform().position(), listener_);
    const float minD = std::max(s.minDistance, 1e-3f);
    // With volume 1, blend 0.5, minDistance 1 and d = 4, falloff is 0.25 and the result 0.5 +
    // 0.125 = 0.625. From maxDistance on, only the flat share is left.
    const float falloff = d >= s.maxDistance ? 0.0f : std::min(1.0f, minD / std::max(d, 1e-3f));
    return s.volume * ((1.0f - blend) + blend * falloff);
}

void AudioSystem::update(const Vec3& listener) {
    listener_ = listener;
    if (!device_) return;
    std::erase_if(live_, [this](Live& l) {
        const AudioSource* s = l.source.get();
        if (!s || !s->isPlaying()) return true;
        const float v = heardLoudness(*s);
        // Compared with the last value sent, not the last frame's, so slow drift adds up: a fall
        // of 0.0004 a frame is sent on the third.
        if (std::fabs(v - l.sent) > 1e-3f) {
            device_->setVolume(l.voice, v);
            l.sent = v;
        }
        if (std::fabs(s->pitch - l.sentPitch) > 1e-3f) {
            device_->setPitch(l.voice, s->pitch);
            l.sentPitch = s->pitch;
        }
        return false;
    });
}

AudioSystem& AudioSystem::current() { return subsystem<AudioSystem>(); }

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
    // The volume may have been set while there was no device to take it.
    device_->setListenerVolume(listenerVolume_);
    return true;
}

void AudioSystem::started(const AudioSource& source) {
    ++starts_;
    if (!device_) return;
    const std::uint64_t voice = voiceId(source);
    const float v = heardLoudness(source);
    device_->play(voice, source.clip, v, source.pitch, source.loop);
    // The device has replaced any earlier voice of this source, so its old record goes too; live_
    // holds one per voice.
    std::erase_if(live_, [voice](const Live& l) { return l.voice == voice; });
    live_.push_back({Ref<AudioSource>(const_cast<AudioSource*>(&source)), voice, v, source.pitch});
}

void AudioSystem::stopped(const AudioSource& source) {
    if (!device_) return;
    const std::uint64_t voice = voiceId(source);
    device_->stop(voice);
    std::erase_if(live_, [voice](const Live& l) { return l.voice == voice; });
}

void AudioSystem::oneShot(const AudioSource& source, const AudioClipPtr& clip, float volumeScale) {
    // One-shots get no record in live_, so their loudness and pitch stay as they were at the
    // start.
    if (device_) device_->playOneShot(clip, heardLoudness(source) * volumeScale, source.pitch);
}

}  // namespace kestrel::engine
