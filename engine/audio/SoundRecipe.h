// How to synthesise a clip: layers of oscillators or noise, each with a frequency sweep, an
// ADSR envelope, an optional low-pass filter and tremolo, mixed into one mono clip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/JsonFields.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class SweepCurve { Linear, Exponential };

/// Times in seconds; sustain is a level (0..1) held between decay and release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
};

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;    // Hz at the layer's start
    float frequencyEnd = -1.0f;  // Hz at its end; negative: same as `frequency`
    SweepCurve sweep = SweepCurve::Exponential;
    float start = 0.0f;      // seconds into the clip
    float duration = -1.0f;  // negative: to the end of the clip
    float volume = 1.0f;
    Envelope envelope;
    float lowpass = 0.0f;       // cut-off in Hz; 0: no filter
    float lowpassEnd = -1.0f;   // negative: same as `lowpass`
    float tremoloRate = 0.0f;   // Hz
    float tremoloDepth = 0.0f;  // 0..1
};

struct SoundRecipe {
    std::string name;
    float duration = 0.5f;
    float volume = 1.0f;
    /// A looping bed: oscillator and tremolo rates are rounded to whole cycles over the clip,
    /// so its end joins its start without a click, and layers play without their envelopes.
    bool loop = false;
    std::uint32_t seed = 1;
    std::vector<SoundLayer> layers;

    /// Reads one recipe object; problems go to `errors` at `where`. False when unusable.
    static bool Read(const Json& json, SoundRecipe& out, ContentErrors& errors,
                     const JsonPointer& where);
    /// Renders the recipe at `frequency` samples per second.
    std::shared_ptr<const AudioClip> Synthesize(int frequency = AudioClip::kDefaultFrequency) const;
};

}  // namespace engine
