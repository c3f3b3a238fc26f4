// Reading and rendering recipes. Noise draws from the recipe's own seed so a clip is the same
// on every run and never disturbs the game's random sequence.
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Every number a recipe holds has a range, so that rendering never converts a value too large
// for its integer (start × rate into a sample index) and never runs for minutes.
constexpr float kMaxHz = 20000.0f;
// The messages for envelope times and recipe duration spell out 120, so they have to change along
// with this value.
constexpr float kMaxSeconds = 120.0f;
constexpr float kMaxVolume = 4.0f;
constexpr float kMaxTremoloHz = 1000.0f;
constexpr std::size_t kMaxLayers = 64;

bool Within(float value, float low, float high) {
    // NaN fails both comparisons and so counts as out of range.
    return value >= low && value <= high;
}

// `value` must lie within low..high; `what` names the field in the message.
bool CheckRange(float value, float low, float high, std::string_view what, ContentErrors& errors,
                const JsonPointer& where) {
    if (Within(value, low, high)) return true;
    errors.Add(where, fmt::format("{} must be within {}..{}", what, low, high));
    return false;
}

bool ReadEnvelope(const Json& json, Envelope& out, ContentErrors& errors,
                  const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return false;
    RejectUnknownFields(json, {"attack", "decay", "sustain", "release"}, errors, where);
    bool ok = ReadOptionalField(json, "attack", out.attack, errors, where);
    // The read stands left of && so that it runs even after an earlier field failed; one pass then
    // reports every bad field.
    ok = ReadOptionalField(json, "decay", out.decay, errors, where) && ok;
    ok = ReadOptionalField(json, "sustain", out.sustain, errors, where) && ok;
    ok = ReadOptionalField(json, "release", out.release, errors, where) && ok;
    if (!Within(out.attack, 0, kMaxSeconds) || !Within(out.decay, 0, kMaxSeconds) ||
        !Within(out.release, 0, kMaxSeconds) || !Within(out.sustain, 0, 1)) {
        errors.Add(where, "envelope times must be within 0..120 seconds and sustain within 0..1");
        ok = false;
    }
    return ok;
}

bool CheckLayerBounds(const SoundLayer& l, ContentErrors& errors, const JsonPointer& where) {
    bool ok = true;
    // Written as a negation so that NaN is refused as well. Zero is refused because an exponential
    // sweep divides by the start frequency.
    if (!(l.frequency > 0.0f) || l.frequency > kMaxHz) {
        errors.Add(where / "frequency", "frequency must be within 0..20000 Hz");
        ok = false;
    }
    // Negative "end" values and durations are flags ("same as the start", "to the clip's end").
    if (l.frequencyEnd >= 0.0f && !(l.frequencyEnd > 0.0f && l.frequencyEnd <= kMaxHz)) {
        errors.Add(where / "frequencyEnd",
                   "frequencyEnd must be within 0..20000 Hz (or negative: same as frequency)");
        ok = false;
    }
    ok = CheckRange(l.start, 0.0f, kMaxSeconds, "start (seconds)", errors, where / "start") && ok;
    // A duration of 0 passes, and Synthesize treats it like a negative one: the layer runs to the
    // clip's end.
    if (l.duration >= 0.0f) {
        ok = CheckRange(l.duration, 0.0f, kMaxSeconds, "duration (seconds)", errors,
                        where / "duration") &&
             ok;
    }
    ok = CheckRange(l.volume, 0.0f, kMaxVolume, "volume", errors, where / "volume") && ok;
    // 0 is a valid value here and switches the filter off, whatever lowpassEnd says.
    ok = CheckRange(l.lowpass, 0.0f, kMaxHz, "lowpass (Hz)", errors, where / "lowpass") && ok;
    if (l.lowpassEnd >= 0.0f) {
        ok = CheckRange(l.lowpassEnd, 0.0f, kMaxHz, "lowpassEnd (Hz)", errors,
                        where / "lowpassEnd") &&
             ok;
    }
    ok = CheckRange(l.tremoloRate, 0.0f, kMaxTremoloHz, "tremolo rate (Hz)", errors,
                    where / "tremolo" / "rate") &&
         ok;
    ok = CheckRange(l.tremoloDepth, 0.0f, 1.0f, "tremolo depth", errors,
                    where / "tremolo" / "depth") &&
         ok;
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
    // The bounds check comes first so that range errors are reported even when a field above has
    // already failed.
    return CheckLayerBounds(out, errors, where) && ok;
}

float Oscillator(Waveform wave, double phase) {
    // Phase counts cycles, and only its fraction matters: 2.25 becomes 0.25, where the sine peaks
    // at 1.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * M_PI * p));
        case Waveform::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case Waveform::Triangle:
            // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back, passing 0 at p = 0.75.
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Waveform::Noise:
            // Synthesize draws noise samples itself, since they depend on a running state and not
            // on phase.
            return 0.0f;
    }
    return 0.0f;
}

// Gives the level t seconds into a layer: a rise from 0 to 1, a fall to the sustain level, a hold,
// and a release that reaches 0 exactly at length.
float EnvelopeAt(const Envelope& e, float t, float length) {
    float a = e.attack, d = e.decay, r = e.release;
    const float total = a + d + r;
    if (total > length && total > 0.0f) {  // short layers squeeze their envelope
        // All three times shrink by one factor and keep their proportions: 0.1, 0.2 and 0.3 s in a
        // 0.3 s layer become 0.05, 0.1 and 0.15 s.
        const float k = length / total;
        a *= k;
        d *= k;
        r *= k;
    }
    float level;
    // The strict comparisons also guard the divisions: with a zero attack or decay, its branch is
    // never entered for t from 0 up.
    if (t < a) {
        level = t / a;
    } else if (t < a + d) {
        level = 1.0f + (e.sustain - 1.0f) * (t - a) / d;
    } else {
        level = e.sustain;
    }
    const float releaseStart = length - r;
    // Release scales the level reached so far instead of replacing it, so a layer still in its
    // attack or decay fades without a jump. Halfway through the release, a sustain of 0.5 gives
    // 0.25.
    if (r > 0.0f && t > releaseStart) level *= std::max(0.0f, (length - t) / r);
    return level;
}

}  // namespace

// Layers are appended, so out must arrive with none. The name is left for the caller to set, and
// after a false return out may be partly filled.
bool SoundRecipe::Read(const Json& json, SoundRecipe& out, ContentErrors& errors,
                       const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return false;
    RejectUnknownFields(json, {"duration", "volume", "loop", "seed", "layers"}, errors, where);
    bool ok = ReadField(json, "duration", out.duration, errors, where);
    ok = ReadOptionalField(json, "volume", out.volume, errors, where) && ok;
    ok = ReadOptionalField(json, "loop", out.loop, errors, where) && ok;
    ok = ReadOptionalField(json, "seed", out.seed, errors, where) && ok;
    if (!(out.duration > 0.0f) || out.duration > kMaxSeconds) {
        errors.Add(where / "duration", "duration must be within 0..120 seconds");
        ok = false;
    }
    ok = CheckRange(out.volume, 0.0f, kMaxVolume, "volume", errors, where / "volume") && ok;
    const Json* layers = FindField(json, "layers");
    if (layers == nullptr || !layers->is_array() || layers->empty()) {
        errors.Add(where / "layers", "a recipe needs a non-empty array of layers");
        return false;
    }
    if (layers->size() > kMaxLayers) {
        errors.Add(where / "layers", fmt::format("{} layers; a recipe may have at most {}",
                                                 layers->size(), kMaxLayers));
        return false;
    }
    for (std::size_t i = 0; i < layers->size(); ++i) {
        SoundLayer layer;
        // One bad layer fails the whole recipe, but the loop goes on so that the remaining layers
        // report their errors too.
        if (ReadLayer((*layers)[i], layer, errors, where / "layers" / i)) {
            out.layers.push_back(layer);
        } else {
            ok = false;
        }
    }
    return ok;
}

// Renders each layer in turn and adds it into one buffer, then applies the recipe's volume to the
// sum. Ranges are not checked again here; the index arithmetic relies on the limits Read enforces.
std::shared_ptr<const AudioClip> SoundRecipe::Synthesize(int frequency) const {
    const double rate = std::max(frequency, 1);
    // At least one sample is made, however short the duration, because the silent back end refuses
    // to start an empty clip.
    const auto total = static_cast<std::size_t>(std::max(1.0, std::round(duration * rate)));
    std::vector<float> out(total, 0.0f);
    // An xorshift state of 0 would stay 0 for good, so seed 0 gets a fixed replacement. The state
    // runs on from layer to layer: two noise layers differ, and changing an earlier one alters
    // those after it.
    std::uint32_t noise = seed == 0 ? 0x6D2B79F5u : seed;
    // Taken from the rounded sample count, not from duration, so that whole cycles fit the samples
    // that really loop.
    const double clipLength = static_cast<double>(total) / rate;
    // A looping bed rounds every rate to whole cycles over the clip.
    auto snap = [&](double hz) {
        // Over a 2 s loop, 100.3 Hz makes 200.6 cycles, rounded to 201, which gives 100.5 Hz. At
        // least one cycle is kept, and a rate of 0 stays 0 so that an unused tremolo remains off.
        return loop && hz > 0.0 ? std::max(1.0, std::round(hz * clipLength)) / clipLength : hz;
    };
    for (const SoundLayer& layer : layers) {
        // Compared before converting: a start past the clip would not fit the index type.
        const double firstSample = std::round(static_cast<double>(layer.start) * rate);
        if (!(firstSample >= 0.0 && firstSample < static_cast<double>(total))) continue;
        const auto first = static_cast<std::size_t>(firstSample);
        const double layerLength = layer.duration > 0.0f
                                       ? std::min<double>(layer.duration, clipLength - layer.start)
                                       : clipLength - layer.start;
        // Start and length are rounded separately and can overshoot together: in 100 samples, a
        // start at 10.5 rounds to 11 and the remaining 89.5 to 90, one too many. The minimum keeps
        // the writes inside the buffer.
        const auto count =
            std::min(total - first,
                     static_cast<std::size_t>(std::max(0.0, std::round(layerLength * rate))));
        const double f0 = snap(layer.frequency);
        const double f1 = snap(layer.frequencyEnd > 0.0f ? layer.frequencyEnd : layer.frequency);
        const double trem = snap(layer.tremoloRate);
        const double c0 = layer.lowpass, c1 = layer.lowpassEnd > 0.0f ? layer.lowpassEnd : c0;
        double phase = 0.0, filtered = 0.0;
        // A filtered bed runs once unheard so the filter starts the clip in its looping state.
        const int passes = loop && c0 > 0.0 ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            // Only the phase restarts for the second pass; the filter's state carries over, which
            // is the point of the unheard one.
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
                    // Maps the 32-bit state onto -1 up to just under 1; 2147483648 lands on 0.
                    sample = static_cast<double>(noise) / 2147483648.0 - 1.0;
                } else {
                    // Halfway from 200 to 800 Hz, the linear sweep is at 500 Hz and the
                    // exponential one at 400 Hz, an equal ratio on either side.
                    const double hz = layer.sweep == SweepCurve::Linear || f0 == f1
                                          ? f0 + (f1 - f0) * u
                                          : f0 * std::pow(f1 / f0, u);
                    sample = Oscillator(layer.wave, phase);
                    // Phase is accumulated rather than computed as hz times t, so the wave stays
                    // continuous while the frequency sweeps.
                    phase += hz / rate;
                }
                if (c0 > 0.0) {
                    const double cut = c0 + (c1 - c0) * u;
                    // One-pole low-pass: each sample moves the output a fraction a of the way to
                    // the input. A 1000 Hz cutoff at a rate of 44100 gives about 0.13; a higher
                    // cutoff follows faster.
                    const double a = 1.0 - std::exp(-2.0 * M_PI * cut / rate);
                    filtered += a * (sample - filtered);
                    sample = filtered;
                }
                double gain = layer.volume;
                // Loops skip the envelope, as its attack and release would be heard as a dip at
                // every wrap.
                if (!loop)
                    gain *= EnvelopeAt(layer.envelope, static_cast<float>(t),
                                       static_cast<float>(layerLength));
                if (trem > 0.0) {
                    // Starts each cycle at full gain and dips to 1 - depth in the middle: a depth
                    // of 0.4 swings between 1 and 0.6.
                    gain *=
                        1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * M_PI * trem * t));
                }
                if (heard) out[first + n] += static_cast<float>(sample * gain);
            }
        }
    }
    // Clamped only after all layers are summed, so layers that cancel each other lose nothing; two
    // peaks of 0.8 that coincide make 1.6 and are cut to 1 at volume 1.
    for (float& s : out) s = std::clamp(s * volume, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(name, std::move(out), frequency);
}

}  // namespace engine
