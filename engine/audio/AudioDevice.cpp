/*
 * Mixes clips into the stereo float buffers SDL asks for and turns the game's calls into queued
 * commands. mix() first applies the queue in order, then adds up the voices, so a call is heard
 * from the next buffer on. The mutex covers the queue alone, because mix() is the one place that
 * touches the voices. Opening has two layers: open() diverts standard error and logs what was
 * caught, while probe() does the SDL work.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <vector>

namespace kestrel::engine {

namespace {

struct Voice {
    std::uint64_t source = 0;  // 0: a one-shot
    AudioClipPtr clip;
    double position = 0.0;  // in clip samples
    double step = 1.0;      // clip samples per output sample
    float volume = 1.0f;
    bool loop = false;
};

// Stop, Volume and Pitch use just the voice's source; `value` serves Listener, Volume and Pitch.
struct Command {
    enum class Kind { Play, Stop, Listener, Volume, Pitch } kind;
    Voice voice;
    float value = 0.0f;
};

// While SDL probes for a device, the sound libraries it loads (ALSA above all) print their own
// complaints straight to standard error, several lines for one missing card. The probe's output
// is held aside and handed to the log at debug level; the caller says in one line what came of it.
class HeldStandardError {
public:
    // Flushing first sends text already buffered to the real standard error, not to the file. If
    // the file or the duplicate can't be made, saved_ stays -1, nothing is diverted and release()
    // returns an empty string.
    HeldStandardError() {
        std::fflush(stderr);
        // A file, not a pipe: nothing the libraries write can block them.
        held_.reset(std::tmpfile());  // NOLINT(cppcoreguidelines-owning-memory): held_ owns it
        saved_ = held_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && ::dup2(::fileno(held_.get()), STDERR_FILENO) < 0) putBack();
    }
    ~HeldStandardError() { release(); }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;

    /// Puts standard error back and returns what was written to it meanwhile.
    std::string release() {
        std::string text;
        if (saved_ >= 0) {
            putBack();
            // The duplicated descriptor shares its offset with the file, so the writes have left
            // it at the end.
            std::rewind(held_.get());
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held_.get())) > 0;) text.append(buffer, n);
        }
        held_.reset();
        return text;
    }

private:
    void putBack() {
        // Buffered text must go out while the descriptor still points at the file, or it would
        // show up on the real one after the switch.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }  // NOLINT(cppcoreguidelines-owning-memory)
    };
    std::unique_ptr<std::FILE, Close> held_;
    int saved_ = -1;
};

// Logs one entry per line and skips empty lines: "a\n\nb" gives two entries, "a" and "b".
void logHeld(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) Log::debug("Sound probe: {}", std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

struct AudioDevice::Impl {
    SDL_AudioDeviceID device = 0;
    int rate = 44100;
    std::mutex mutex;  // guards `queue` only
    std::vector<Command> queue;
    std::vector<Voice> voices;  // audio thread only
    float listener = 1.0f;      // audio thread only

    // A 22050 Hz clip on a 44100 Hz output at pitch 1 steps by 0.5, so each sample is used twice.
    // The 0.01 floor keeps the step positive, so a voice that doesn't loop still reaches its end.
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
                // Reached by Play and Stop: both drop the source's old voice, which is how a
                // restart replaces it. One-shots carry source 0, so they pile up side by side
                // instead of replacing each other.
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
            // A looping empty clip has no sample to wrap round to, so reading s[index] would run
            // past the end.
            if (s.empty()) continue;
            float gain = v.volume * listener;
            for (int i = 0; i < frames; ++i) {
                auto index = std::size_t(v.position);
                if (index >= s.size()) {
                    if (!v.loop) break;
                    // Subtracting the length, not setting 0, keeps the fraction: with 4 samples
                    // and a step of 1.5, position 4.5 wraps to 0.5 and the rhythm of the loop
                    // holds.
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

    // A frame is two 4-byte floats, so 8192 bytes make 1024 frames.
    static void callback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
    }

    void push(Command c) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(c));
    }
};

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
    HeldStandardError quiet;
    std::unique_ptr<AudioDevice> device = probe(error);
    logHeld(quiet.release());
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::probe(std::string& error) {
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
    // The device opens paused. Playback may start only once `rate` is stored, because the callback
    // reads it when a pitch command arrives.
    SDL_PauseAudioDevice(d->impl_->device, 0);
    return d;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a running callback to end; impl_, which the callback uses, is freed only
    // after this body.
    if (impl_ && impl_->device) SDL_CloseAudioDevice(impl_->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::play(std::uint64_t source, AudioClipPtr clip, float volume, float pitch, bool loop) {
    if (!clip) return;
    Voice v;
    v.source = source;
    // The step must be worked out before the clip is moved away on the next line.
    v.step = impl_->stepFor(*clip, pitch);
    v.clip = std::move(clip);
    v.volume = volume;
    v.loop = loop;
    impl_->push({Command::Kind::Play, std::move(v)});
}

void AudioDevice::playOneShot(AudioClipPtr clip, float volume, float pitch) {
    play(0, std::move(clip), volume, pitch, false);
}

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
