// Sound data: mono samples at a fixed rate, immutable once made and shared by every source
// that plays it. Clips are synthesised from sound-bank recipes, never loaded from files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;

    /// `samples` are floats in -1..1 (values outside are clamped when converted).
    AudioClip(std::string name, std::vector<float> samples, int frequency = kDefaultFrequency);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    int samplesCount() const { return static_cast<int>(samples_.size()); }
    /// Seconds.
    float length() const {
        return static_cast<float>(samples_.size()) / static_cast<float>(frequency_);
    }
    const std::vector<float>& samples() const { return samples_; }
    /// The samples as signed 16-bit PCM, the format audio devices take.
    std::vector<std::int16_t> ToInt16() const;
    /// Largest absolute sample value.
    float Peak() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int frequency_;
};

}  // namespace engine
