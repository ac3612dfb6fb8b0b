#include "sdk/car/CarSounds.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kestrel::sdk::car {

using engine::AudioClip;
using engine::AudioClipPtr;

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Every frequency below is a whole number of hertz and each clip one second long, so the clips
// loop without a click.

// Noise as a sum of partials at whole frequencies with random phases and a falling spectrum.
// Its own generator and seed: sounds never draw on the match's.
void addHiss(std::vector<float>& s, std::uint64_t seed, int lowHz, int highHz, int partials, float volume) {
    engine::RandomGenerator rng(seed);
    for (int k = 0; k < partials; ++k) {
        int f = rng.range(lowHz, highHz);
        float phase = rng.range(0.0f, kTwoPi);
        float gain = volume / std::sqrt(float(partials)) * std::sqrt(float(lowHz) / float(f));
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i] += gain * std::sin(kTwoPi * float(f) * float(i) / kRate + phase);
        }
    }
}

void normalise(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top <= 0.0f) return;
    for (float& v : s) v *= peak / top;
}

}  // namespace

AudioClipPtr engineLoop() {
    static AudioClipPtr c = [] {
        constexpr int kFiring = 40;  // Hz: four cylinders at 1200 rpm
        std::vector<float> s(kRate, 0.0f);
        // Each firing a little stronger or weaker than the last, the same every loop.
        engine::RandomGenerator rng(0xCA5);
        std::vector<float> beat(kFiring);
        for (float& b : beat) b = rng.range(0.8f, 1.2f);
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate;
            float cycles = t * kFiring;
            int n = int(cycles);
            float u = cycles - float(n);
            float strength =
                beat[std::size_t(n % kFiring)] * (1.0f - u) + beat[std::size_t((n + 1) % kFiring)] * u;
            float v = 0.0f;
            for (int h = 1; h <= 8; ++h) v += std::sin(kTwoPi * float(kFiring * h) * t) / float(h);
            v += 0.5f * std::sin(kTwoPi * (float(kFiring) * 0.5f) * t);  // the lope of uneven firing
            // A sharp pulse at each firing over the hum.
            float pulse = std::exp(-u * 9.0f);
            s[i] = strength * (0.6f * v + 0.9f * pulse - 0.1f);
        }
        addHiss(s, 0xCA6, 300, 1800, 40, 0.25f);
        normalise(s, 0.55f);
        return std::make_shared<const AudioClip>("CarEngine", std::move(s), kRate);
    }();
    return c;
}

AudioClipPtr skidLoop() {
    static AudioClipPtr c = [] {
        std::vector<float> s(kRate, 0.0f);
        constexpr float kSqueal = 1150.0f, kWaver = 7.0f, kDepth = 35.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate;
            float phase = kTwoPi * kSqueal * t + (kDepth / kWaver) * std::sin(kTwoPi * kWaver * t);
            float swell = 0.75f + 0.25f * std::sin(kTwoPi * 3.0f * t);
            s[i] = swell * (std::sin(phase) + 0.3f * std::sin(2.0f * phase));
        }
        addHiss(s, 0x5C1D, 1200, 5000, 48, 1.2f);
        normalise(s, 0.5f);
        return std::make_shared<const AudioClip>("CarSkid", std::move(s), kRate);
    }();
    return c;
}

}  // namespace kestrel::sdk::car
