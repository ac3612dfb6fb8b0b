/*
 * Computes the game's sounds as float samples and wraps them in clips. Each public function holds
 * its clips in local statics, so the work is done on first use and later calls return the same
 * shared clip. Most sounds come from three helpers: melody for decaying notes, burst for filtered
 * noise and glide for sliding tones; the ambience, the rotor and the hit marker run loops of their
 * own. Noise comes from generators with fixed seeds, so a sound has the same samples on every run.
 */
#include "content/Sounds.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace kestrel::content::sounds {

using engine::AudioClip;
using engine::AudioClipPtr;

namespace {

// Samples a second, used both to compute the samples and to label the clip; the two must agree or
// pitch and length shift on playback. A note of 0.25 s gets int(5512.5) = 5512 samples.
constexpr int kRate = 22050;

struct Note {
    float frequency;  // Hz; 0 is a rest
    float seconds;
};

// Plucked-sounding notes: a sine with a little second harmonic and an exponential decay.
std::vector<float> melody(std::initializer_list<Note> notes, float volume, float decay) {
    std::vector<float> out;
    for (const Note& n : notes) {
        int count = int(n.seconds * kRate);
        for (int i = 0; i < count; ++i) {
            // Time restarts for each note, so each has its own attack and decay and begins at
            // phase zero.
            float t = float(i) / kRate;
            // The second factor rises from 0 to 1 in 5 ms, which softens the start. A large decay
            // makes a tick: at 60, a 0.06 s note ends near e^-3.6, about 0.03 of full level.
            float env = std::exp(-t * decay) * std::min(1.0f, t * 200.0f);
            float phase = 2.0f * std::numbers::pi_v<float> * n.frequency * t;
            // A rest still writes zeros, so it takes its time. The two harmonics add up to less
            // than 1.3, so volume 0.5 stays within 0.65.
            float s = n.frequency > 0 ? (std::sin(phase) + 0.3f * std::sin(2.0f * phase)) * env : 0.0f;
            out.push_back(volume * s);
        }
    }
    return out;
}

AudioClipPtr clip(const char* name, std::vector<float> samples) {
    return std::make_shared<AudioClip>(name, std::move(samples), kRate);
}

}  // namespace

AudioClipPtr battleAmbience() {
    static AudioClipPtr c = [] {
        // Content must not draw from the match's generator: its own seed keeps matches replayable.
        engine::RandomGenerator noise(7);
        std::vector<float> s(std::size_t(kRate * 4));
        float low = 0.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate;
            // Moves 2% of the way to each new random value. `low` carries over between samples;
            // that memory is what removes the hiss.
            low += 0.02f * (noise.range(-1.0f, 1.0f) - low);  // filtered noise: wind
            // One swing lasts 4 s, the length of the clip, so the gusts meet where the loop joins.
            // The level runs between 0.2 and 1.
            float gust = 0.6f + 0.4f * std::sin(2.0f * std::numbers::pi_v<float> * 0.25f * t);
            float chirp = 0.0f;
            // Time since the last chirp began: chirps start at 0, 1.7 and 3.4 s and last 80 ms.
            float local = std::fmod(t, 1.7f);
            if (local < 0.08f)
                chirp = 0.05f * std::sin(2.0f * std::numbers::pi_v<float> * (3000.0f + 8000.0f * local) * t);
            s[i] = 0.5f * low * gust + chirp;
        }
        return clip("Ambience", std::move(s));
    }();
    return c;
}

// The same tick as zoomOn at two thirds of its pitch.
AudioClipPtr zoomOff() {
    static AudioClipPtr c = clip("Zoomoff", melody({{660, 0.06f}}, 0.4f, 60));
    return c;
}

AudioClipPtr zoomOn() {
    static AudioClipPtr c = clip("Zoomon", melody({{990, 0.06f}}, 0.4f, 60));
    return c;
}

// A C major chord taken upwards, its last note held; levelFail below comes down through the same
// three notes an octave lower.
AudioClipPtr levelComplete() {
    static AudioClipPtr c =
        clip("Levelcomplete", melody({{523, 0.15f}, {659, 0.15f}, {784, 0.15f}, {1047, 0.6f}}, 0.5f, 4));
    return c;
}

AudioClipPtr levelFail() {
    static AudioClipPtr c = clip("Levelfail", melody({{392, 0.25f}, {330, 0.25f}, {262, 0.8f}}, 0.5f, 3));
    return c;
}

AudioClipPtr revivePage() {
    static AudioClipPtr c = clip("Revive", melody({{880, 0.2f}, {0, 0.1f}, {880, 0.2f}}, 0.4f, 10));
    return c;
}

namespace {

// A burst of filtered noise under a fast decay: steps, splashes, thumps.
std::vector<float> burst(std::uint64_t seed, float seconds, float decay, float smoothing, float volume) {
    // `smoothing` is the share of each new random value let in: near 1 is bright, near 0 is dull
    // and also much quieter. `low` stays within -1 to 1, so the result never exceeds `volume`. The
    // same seed gives the same noise, so variants need different ones.
    engine::RandomGenerator noise(seed);
    std::vector<float> s(std::size_t(seconds * kRate));
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        low += smoothing * (noise.range(-1.0f, 1.0f) - low);
        s[i] = volume * low * std::exp(-t * decay);
    }
    return s;
}

// A voice-like tone gliding from one pitch to another.
std::vector<float> glide(float from, float to, float seconds, float volume) {
    std::vector<float> s(std::size_t(seconds * kRate));
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate, u = t / seconds;
        // The phase is summed step by step because the pitch moves. Multiplying the current pitch
        // by t would slide twice as far: from 220 towards 300 it would end at 380.
        phase += 2.0f * std::numbers::pi_v<float> * (from + (to - from) * u) / kRate;
        // Half a sine wave: silent at both ends and fullest in the middle, so the tone starts and
        // stops without a click.
        float env = std::sin(std::numbers::pi_v<float> * u);
        s[i] = volume * env * (std::sin(phase) + 0.4f * std::sin(2.0f * phase) + 0.2f * std::sin(3.0f * phase));
    }
    return s;
}

}  // namespace

AudioClipPtr footstep(int variant) {
    static AudioClipPtr c[2] = {clip("Footstep1", burst(11, 0.12f, 40, 0.25f, 0.7f)),
                                clip("Footstep2", burst(12, 0.12f, 45, 0.3f, 0.7f))};
    // Only the lowest bit counts, so any number is accepted, a running step count included: even
    // gives the first clip, odd the second.
    return c[variant & 1];
}

AudioClipPtr waterStep(int variant) {
    // Longer and slower to die than a footstep, and brighter, since the higher smoothing lets more
    // of the noise through.
    static AudioClipPtr c[2] = {clip("Waterstep1", burst(21, 0.3f, 12, 0.6f, 0.5f)),
                                clip("Waterstep2", burst(22, 0.3f, 10, 0.7f, 0.5f))};
    return c[variant & 1];
}

AudioClipPtr gunshot(int gunClass) {
    // `decay` and `smoothing` go to burst; `thump` is the pitch in Hz of the low tone added under
    // it.
    struct Shape {
        float seconds, decay, smoothing, thump;
    };
    // Pistol, SMG, rifle, shotgun, sniper, launcher, special.
    static const Shape shapes[] = {{0.25f, 22, 0.55f, 90}, {0.18f, 30, 0.6f, 110}, {0.3f, 18, 0.5f, 80},
                                   {0.45f, 10, 0.35f, 60}, {0.6f, 8, 0.45f, 55},   {0.5f, 9, 0.25f, 45},
                                   {0.3f, 16, 0.8f, 140}};
    // Filled one class at a time, when first asked for. A new class needs a row in `shapes`, a
    // slot here and a higher limit in the check below.
    static AudioClipPtr clips[7];
    // A class outside 0 to 6 gets the pistol's sound, which keeps both array lookups in range.
    int i = gunClass < 0 || gunClass > 6 ? 0 : gunClass;
    if (!clips[i]) {
        const Shape& sh = shapes[i];
        std::vector<float> s = burst(100 + std::uint64_t(i), sh.seconds, sh.decay, sh.smoothing, 0.9f);
        for (std::size_t n = 0; n < s.size(); ++n) {
            float t = float(n) / kRate;
            // The thump fades at 0.7 of the noise's rate, so it outlasts the crack: for the sniper
            // 5.6 against 8.
            s[n] += 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * sh.thump * t) * std::exp(-t * sh.decay * 0.7f);
        }
        clips[i] = clip("Gunshot", std::move(s));
    }
    return clips[i];
}

AudioClipPtr jump() {
    static AudioClipPtr c = clip("Jump", glide(220, 300, 0.18f, 0.35f));
    return c;
}

AudioClipPtr hurt(int variant) {
    static AudioClipPtr c[2] = {clip("Hurt1", glide(330, 200, 0.3f, 0.4f)),
                                clip("Hurt2", glide(280, 170, 0.35f, 0.4f))};
    return c[variant & 1];
}

AudioClipPtr explosion() {
    static AudioClipPtr c = [] {
        // A sharp crack, then a long low rumble that rolls off.
        std::vector<float> s = burst(31, 1.6f, 3.0f, 0.08f, 1.0f);
        const std::vector<float> crack = burst(32, 0.15f, 30.0f, 0.7f, 0.8f);
        for (std::size_t n = 0; n < s.size(); ++n) {
            float t = float(n) / kRate;
            // The rumble is raised 2.5 times because smoothing as low as 0.08 leaves it faint.
            s[n] = 2.5f * s[n] + 0.6f * std::sin(2.0f * std::numbers::pi_v<float> * 48.0f * t) * std::exp(-t * 2.5f);
            // The crack lasts 0.15 s of the 1.6, so the check stops the read at its end.
            if (n < crack.size()) s[n] += crack[n];
            // Rumble, tone and crack together can pass 1, so the sum is cut to the sample range.
            s[n] = std::clamp(s[n], -1.0f, 1.0f);
        }
        return clip("Explosion", std::move(s));
    }();
    return c;
}

AudioClipPtr rotorLoop() {
    static AudioClipPtr c = [] {
        // Whole blade passes (eighteen a second over one second) so the loop joins without a seam:
        // each a thump of low noise, over a steady turbine whine.
        engine::RandomGenerator noise(41);
        std::vector<float> s(static_cast<std::size_t>(kRate));
        float low = 0.0f;
        // A pass is exactly 1225 samples, and 18 of them fill the clip; a rate that does not
        // divide the second evenly would break the beat at the join.
        const float pass = 1.0f / 18.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate;
            low += 0.06f * (noise.range(-1.0f, 1.0f) - low);
            float inPass = std::fmod(t, pass) / pass;
            // Falls from 1 to about 0.007 within each pass. The 0.25 added below keeps some noise
            // between the thumps.
            float chop = std::exp(-inPass * 5.0f);
            // 900 whole cycles fit the second, so the whine also meets itself at the join.
            float whine = 0.05f * std::sin(2.0f * std::numbers::pi_v<float> * 900.0f * t);
            s[i] = 1.6f * low * (0.25f + chop) + whine;
        }
        return clip("Rotor", std::move(s));
    }();
    return c;
}

AudioClipPtr click() {
    static AudioClipPtr c = clip("Click", melody({{1320, 0.04f}}, 0.35f, 90));
    return c;
}

namespace {

// A loop of arpeggiated chords over a plucked bass: four bars of a chord each.
std::vector<float> chordLoop(std::initializer_list<std::array<float, 4>> chords, float step, float volume) {
    // Each chord is played as two runs of eight steps. With a step of 0.12 s that is 1.92 s a
    // chord, or 7.68 s for four.
    std::vector<float> out;
    for (const auto& chord : chords) {
        for (int bar = 0; bar < 2; ++bar) {
            for (int i = 0; i < 8; ++i) {
                const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
                std::vector<float> note = melody({{chord[std::size_t(order[i])], step}}, volume, 7);
                // The bass is the chord's first entry an octave down, so list the root first. It
                // sounds on steps 0 and 4; on the others it is computed at volume 0, which keeps
                // it as long as the note and lets the two be added sample by sample.
                std::vector<float> bass = melody({{chord[0] * 0.5f, step}}, i % 4 == 0 ? volume * 0.9f : 0.0f, 3);
                for (std::size_t k = 0; k < note.size(); ++k) out.push_back(note[k] + bass[k]);
            }
        }
    }
    return out;
}

}  // namespace

AudioClipPtr menuMusic() {
    // A minor, F, G and E major; the E leads back to A minor when the loop restarts.
    static AudioClipPtr c = clip("Menumusic", chordLoop({{220.0f, 261.6f, 329.6f, 440.0f},
                                                         {174.6f, 220.0f, 261.6f, 349.2f},
                                                         {196.0f, 246.9f, 293.7f, 392.0f},
                                                         {164.8f, 207.7f, 246.9f, 329.6f}},
                                                        0.16f, 0.12f));
    return c;
}

AudioClipPtr selectionMusic() {
    static AudioClipPtr c = clip("Selectionmusic", chordLoop({{261.6f, 329.6f, 392.0f, 523.3f},
                                                              {196.0f, 246.9f, 293.7f, 392.0f},
                                                              {220.0f, 261.6f, 329.6f, 440.0f},
                                                              {174.6f, 220.0f, 261.6f, 349.2f}},
                                                             0.13f, 0.12f));
    return c;
}

AudioClipPtr hitMarker() {
    static AudioClipPtr c = [] {
        // Two tiny metallic ticks 25 ms apart, high and inharmonic so they cut through the
        // gunfire: partials at 2.4, 3.7 and 5.9 kHz, each dying in a few milliseconds.
        std::vector<float> s(std::size_t(0.07f * kRate));
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate;
            float v = 0.0f;
            for (float start : {0.0f, 0.025f}) {
                float u = t - start;
                // Before its start a tick must be skipped: with u negative the decay would grow
                // instead of fade. By the time the second tick starts, the first is down to about
                // 0.01.
                if (u < 0.0f) continue;
                float env = std::exp(-u * 180.0f) * std::min(1.0f, u * 4000.0f);
                float w = 2.0f * std::numbers::pi_v<float> * u;
                v += env * (std::sin(2400.0f * w) + 0.6f * std::sin(3700.0f * w) + 0.35f * std::sin(5900.0f * w));
            }
            // The partials add up to at most 1.95 for a tick, so the peak stays below about 0.6.
            s[i] = 0.3f * v;
        }
        return clip("Hitmarker", std::move(s));
    }();
    return c;
}

}  // namespace kestrel::content::sounds
