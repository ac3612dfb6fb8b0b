#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace kestrel::engine {

namespace {

struct Voice {
    std::uint64_t source = 0;  // 0: a one-shot
    AudioClipPtr clip;
    double position = 0.0;     // in clip samples
    double step = 1.0;         // clip samples per output sample
    float volume = 1.0f;
    bool loop = false;
};

struct Command {
    enum class Kind { Play, Stop, Listener, Volume, Pitch } kind;
    Voice voice;
    float value = 0.0f;
};

}  // namespace

struct AudioDevice::Impl {
    SDL_AudioDeviceID device = 0;
    int rate = 44100;
    std::mutex mutex;               // guards `queue` only
    std::vector<Command> queue;
    std::vector<Voice> voices;      // audio thread only
    float listener = 1.0f;          // audio thread only

    double stepFor(const AudioClip& clip, float pitch) const {
        return double(clip.sampleRate()) / double(rate) * double(std::max(0.01f, pitch));
    }

    void mix(float* out, int frames) {
        {
            std::lock_guard lock(mutex);
            for (Command& c : queue) {
                if (c.kind == Command::Kind::Listener) {
                    listener = c.value;
                    continue;
                }
                if (c.kind == Command::Kind::Volume) {
                    for (Voice& v : voices) {
                        if (v.source == c.voice.source) v.volume = c.value;
                    }
                    continue;
                }
                if (c.kind == Command::Kind::Pitch) {
                    for (Voice& v : voices) {
                        if (v.source == c.voice.source) v.step = stepFor(*v.clip, c.value);
                    }
                    continue;
                }
                if (c.voice.source != 0) {
                    std::erase_if(voices, [&](const Voice& v) { return v.source == c.voice.source; });
                }
                if (c.kind == Command::Kind::Play) voices.push_back(std::move(c.voice));
            }
            queue.clear();
        }
        std::fill(out, out + frames * 2, 0.0f);
        for (Voice& v : voices) {
            const std::vector<float>& s = v.clip->samples();
            if (s.empty()) continue;
            float gain = v.volume * listener;
            for (int i = 0; i < frames; ++i) {
                auto index = std::size_t(v.position);
                if (index >= s.size()) {
                    if (!v.loop) break;
                    v.position -= double(s.size());
                    index = std::size_t(v.position);
                }
                float sample = s[index] * gain;
                out[2 * i] += sample;
                out[2 * i + 1] += sample;
                v.position += v.step;
            }
        }
        std::erase_if(voices, [](const Voice& v) { return !v.loop && v.position >= double(v.clip->samples().size()); });
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    static void callback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
    }

    void push(Command c) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(c));
    }
};

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice());
    d->impl_ = std::make_unique<Impl>();
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Impl::callback;
    want.userdata = d->impl_.get();
    d->impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->impl_->device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    d->impl_->rate = have.freq;
    SDL_PauseAudioDevice(d->impl_->device, 0);
    return d;
}

AudioDevice::~AudioDevice() {
    if (impl_ && impl_->device) SDL_CloseAudioDevice(impl_->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::play(std::uint64_t source, AudioClipPtr clip, float volume, float pitch, bool loop) {
    if (!clip) return;
    Voice v;
    v.source = source;
    v.step = impl_->stepFor(*clip, pitch);
    v.clip = std::move(clip);
    v.volume = volume;
    v.loop = loop;
    impl_->push({Command::Kind::Play, std::move(v)});
}

void AudioDevice::playOneShot(AudioClipPtr clip, float volume, float pitch) { play(0, std::move(clip), volume, pitch, false); }

void AudioDevice::stop(std::uint64_t source) {
    Voice v;
    v.source = source;
    impl_->push({Command::Kind::Stop, std::move(v)});
}

void AudioDevice::setVolume(std::uint64_t source, float volume) {
    Voice v;
    v.source = source;
    impl_->push({Command::Kind::Volume, std::move(v), volume});
}

void AudioDevice::setPitch(std::uint64_t source, float pitch) {
    Voice v;
    v.source = source;
    impl_->push({Command::Kind::Pitch, std::move(v), pitch});
}

void AudioDevice::setListenerVolume(float volume) { impl_->push({Command::Kind::Listener, Voice{}, volume}); }

}  // namespace kestrel::engine
