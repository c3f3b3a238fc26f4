// Reading and rendering recipes. Noise draws from the recipe's own seed so a clip is the same
// on every run and never disturbs the game's random sequence.
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

bool ReadEnvelope(const Json& json, Envelope& out, ContentErrors& errors,
                  const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return false;
    RejectUnknownFields(json, {"attack", "decay", "sustain", "release"}, errors, where);
    bool ok = ReadOptionalField(json, "attack", out.attack, errors, where);
    ok = ReadOptionalField(json, "decay", out.decay, errors, where) && ok;
    ok = ReadOptionalField(json, "sustain", out.sustain, errors, where) && ok;
    ok = ReadOptionalField(json, "release", out.release, errors, where) && ok;
    if (out.attack < 0 || out.decay < 0 || out.release < 0 || out.sustain < 0 || out.sustain > 1) {
        errors.Add(where, "envelope times must be >= 0 and sustain within 0..1");
        ok = false;
    }
    return ok;
}

bool ReadLayer(const Json& json, SoundLayer& out, ContentErrors& errors, const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return false;
    RejectUnknownFields(json,
                        {"wave", "frequency", "frequencyEnd", "sweep", "start", "duration",
                         "volume", "envelope", "lowpass", "lowpassEnd", "tremolo"},
                        errors, where);
    bool ok = ReadEnumField(json, "wave", out.wave,
                            {{"sine", Waveform::Sine},
                             {"square", Waveform::Square},
                             {"saw", Waveform::Saw},
                             {"triangle", Waveform::Triangle},
                             {"noise", Waveform::Noise}},
                            errors, where);
    ok = ReadOptionalField(json, "frequency", out.frequency, errors, where) && ok;
    ok = ReadOptionalField(json, "frequencyEnd", out.frequencyEnd, errors, where) && ok;
    ok = ReadOptionalEnumField(
             json, "sweep", out.sweep,
             {{"linear", SweepCurve::Linear}, {"exponential", SweepCurve::Exponential}}, errors,
             where) &&
         ok;
    ok = ReadOptionalField(json, "start", out.start, errors, where) && ok;
    ok = ReadOptionalField(json, "duration", out.duration, errors, where) && ok;
    ok = ReadOptionalField(json, "volume", out.volume, errors, where) && ok;
    ok = ReadOptionalField(json, "lowpass", out.lowpass, errors, where) && ok;
    ok = ReadOptionalField(json, "lowpassEnd", out.lowpassEnd, errors, where) && ok;
    if (const Json* env = OptionalObjectField(json, "envelope", errors, where)) {
        ok = ReadEnvelope(*env, out.envelope, errors, where / "envelope") && ok;
    }
    if (const Json* trem = OptionalObjectField(json, "tremolo", errors, where)) {
        ok = ReadField(*trem, "rate", out.tremoloRate, errors, where / "tremolo") && ok;
        ok = ReadField(*trem, "depth", out.tremoloDepth, errors, where / "tremolo") && ok;
    }
    if (!(out.frequency > 0.0f) || out.frequency > 20000.0f) {
        errors.Add(where / "frequency", "frequency must be within 0..20000 Hz");
        ok = false;
    }
    if (out.start < 0.0f) {
        errors.Add(where / "start", "start must be >= 0");
        ok = false;
    }
    return ok;
}

float Oscillator(Waveform wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * M_PI * p));
        case Waveform::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case Waveform::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Waveform::Noise:
            return 0.0f;
    }
    return 0.0f;
}

float EnvelopeAt(const Envelope& e, float t, float length) {
    float a = e.attack, d = e.decay, r = e.release;
    const float total = a + d + r;
    if (total > length && total > 0.0f) {  // short layers squeeze their envelope
        const float k = length / total;
        a *= k;
        d *= k;
        r *= k;
    }
    float level;
    if (t < a) {
        level = t / a;
    } else if (t < a + d) {
        level = 1.0f + (e.sustain - 1.0f) * (t - a) / d;
    } else {
        level = e.sustain;
    }
    const float releaseStart = length - r;
    if (r > 0.0f && t > releaseStart) level *= std::max(0.0f, (length - t) / r);
    return level;
}

}  // namespace

bool SoundRecipe::Read(const Json& json, SoundRecipe& out, ContentErrors& errors,
                       const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return false;
    RejectUnknownFields(json, {"duration", "volume", "loop", "seed", "layers"}, errors, where);
    bool ok = ReadField(json, "duration", out.duration, errors, where);
    ok = ReadOptionalField(json, "volume", out.volume, errors, where) && ok;
    ok = ReadOptionalField(json, "loop", out.loop, errors, where) && ok;
    ok = ReadOptionalField(json, "seed", out.seed, errors, where) && ok;
    if (!(out.duration > 0.0f) || out.duration > 120.0f) {
        errors.Add(where / "duration", "duration must be within 0..120 seconds");
        ok = false;
    }
    const Json* layers = FindField(json, "layers");
    if (layers == nullptr || !layers->is_array() || layers->empty()) {
        errors.Add(where / "layers", "a recipe needs a non-empty array of layers");
        return false;
    }
    for (std::size_t i = 0; i < layers->size(); ++i) {
        SoundLayer layer;
        if (ReadLayer((*layers)[i], layer, errors, where / "layers" / i)) {
            out.layers.push_back(layer);
        } else {
            ok = false;
        }
    }
    return ok;
}

std::shared_ptr<const AudioClip> SoundRecipe::Synthesize(int frequency) const {
    const double rate = std::max(frequency, 1);
    const auto total = static_cast<std::size_t>(std::max(1.0, std::round(duration * rate)));
    std::vector<float> out(total, 0.0f);
    std::uint32_t noise = seed == 0 ? 0x6D2B79F5u : seed;
    const double clipLength = static_cast<double>(total) / rate;
    // A looping bed rounds every rate to whole cycles over the clip.
    auto snap = [&](double hz) {
        return loop && hz > 0.0 ? std::max(1.0, std::round(hz * clipLength)) / clipLength : hz;
    };
    for (const SoundLayer& layer : layers) {
        const auto first = static_cast<std::size_t>(std::round(layer.start * rate));
        if (first >= total) continue;
        const double layerLength = layer.duration > 0.0f
                                       ? std::min<double>(layer.duration, clipLength - layer.start)
                                       : clipLength - layer.start;
        const auto count =
            std::min(total - first, static_cast<std::size_t>(std::round(layerLength * rate)));
        const double f0 = snap(layer.frequency);
        const double f1 = snap(layer.frequencyEnd > 0.0f ? layer.frequencyEnd : layer.frequency);
        const double trem = snap(layer.tremoloRate);
        const double c0 = layer.lowpass, c1 = layer.lowpassEnd > 0.0f ? layer.lowpassEnd : c0;
        double phase = 0.0, filtered = 0.0;
        // A filtered bed runs once unheard so the filter starts the clip in its looping state.
        const int passes = loop && c0 > 0.0 ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            phase = 0.0;
            const bool heard = pass == passes - 1;
            for (std::size_t n = 0; n < count; ++n) {
                const double t = static_cast<double>(n) / rate;
                const double u = layerLength > 0.0 ? t / layerLength : 0.0;
                double sample;
                if (layer.wave == Waveform::Noise) {
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    sample = static_cast<double>(noise) / 2147483648.0 - 1.0;
                } else {
                    const double hz = layer.sweep == SweepCurve::Linear || f0 == f1
                                          ? f0 + (f1 - f0) * u
                                          : f0 * std::pow(f1 / f0, u);
                    sample = Oscillator(layer.wave, phase);
                    phase += hz / rate;
                }
                if (c0 > 0.0) {
                    const double cut = c0 + (c1 - c0) * u;
                    const double a = 1.0 - std::exp(-2.0 * M_PI * cut / rate);
                    filtered += a * (sample - filtered);
                    sample = filtered;
                }
                double gain = layer.volume;
                if (!loop)
                    gain *= EnvelopeAt(layer.envelope, static_cast<float>(t),
                                       static_cast<float>(layerLength));
                if (trem > 0.0) {
                    gain *=
                        1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * M_PI * trem * t));
                }
                if (heard) out[first + n] += static_cast<float>(sample * gain);
            }
        }
    }
    for (float& s : out) s = std::clamp(s * volume, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(name, std::move(out), frequency);
}

}  // namespace engine
