#pragma once
// A sound as mono PCM samples. Content synthesises its clips in code.
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate)
        : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    /// Seconds.
    float length() const { return float(samples_.size()) / float(sampleRate_); }

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace kestrel::engine
