// Voices on mixer channels. A voice's clock runs on the frame's real time like the silent
// back end's, so positions read the same on both; the channel says when a clip really ended.
#include "engine/render/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/system/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

// Plays clips on mixer channels, keeping one device-format copy per clip and pitch step and
// tracking each sound as a voice. Play gets the samples from ChunkFor and a channel from
// FreeChannel, then Start sets the levels and begins playback; Update goes back through Start only
// for a new pitch. Voices point into the chunk cache, which only grows, so those pointers hold as
// long as the object does. Advance has to run every frame: it moves the clocks, restarts loops
// whose channel ran out and drops finished voices.
struct SdlMixerAudioBackend::CachedChunk {
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
    // Owns the bytes that chunk.abuf points at, so it must not be resized once the chunk is set
    // up.
    std::vector<std::uint8_t> pcm;
    Mix_Chunk chunk{};
    /// Seconds of clip per second of playback.
    float rate = 1.0f;
};

std::size_t SdlMixerAudioBackend::ChunkKeyHash::operator()(const ChunkKey& k) const {
    // Pitch steps are small integers (5 to 150); the multiplication spreads them over the whole
    // word, so one clip at neighbouring pitches gets well separated hashes.
    return std::hash<const void*>()(k.clip) ^
           (static_cast<std::size_t>(k.pitchSteps) * 0x9E3779B97F4A7C15ull);
}

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Zero means no open device, and the header's defaults stay. A 16-bit stereo device gives 16 /
    // 8 * 2 = 4 bytes per frame.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        deviceFrequency_ = frequency;
        bytesPerFrame_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8 * channels);
    }
    voices_.reserve(64);
    offsetChunks_.resize(static_cast<std::size_t>(std::max(Mix_AllocateChannels(-1), 0)));
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // The mixer must let go of every chunk before their memory goes.
    Mix_HaltChannel(-1);
    for (const Voice& v : voices_) {
        if (v.pan != 0) Mix_SetPanning(v.channel, 255, 255);
    }
}

const SdlMixerAudioBackend::CachedChunk* SdlMixerAudioBackend::ChunkFor(
    const std::shared_ptr<const AudioClip>& clip, float pitch) {
    const float rate = std::clamp(std::abs(pitch), 0.1f, 3.0f);
    // Nearby pitches share one conversion: 1.013 / 0.02 = 50.65 rounds to step 51, which plays at
    // 1.02. The sign is dropped, so a negative pitch plays forwards.
    const ChunkKey key{clip.get(), Mathf::RoundToInt(rate / kPitchStep)};
    auto found = chunks_.find(key);
    if (found != chunks_.end()) return found->second.get();

    auto cached = std::make_unique<CachedChunk>();
    cached->clip = clip;
    cached->rate = static_cast<float>(key.pitchSteps) * kPitchStep;
    const std::vector<std::int16_t> samples = clip->ToInt16();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Playing the samples as if recorded at rate × their frequency shifts the pitch.
    const int sourceRate =
        std::max(1, Mathf::RoundToInt(static_cast<float>(clip->frequency()) * cached->rate));
    SDL_AudioCVT cvt;
    // The result is negative on error, 0 when the formats already match and positive when a
    // conversion is needed. A 44100 Hz clip at rate 1.5 is declared as 66150 Hz, so a 44100 Hz
    // device gets two thirds as many frames and plays it faster and higher.
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, format,
                                        static_cast<Uint8>(channels), frequency);
    const int sourceBytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
    if (built < 0) {
        Log::Warning("Sound '{}' cannot be converted for the device: {}", clip->name(),
                     SDL_GetError());
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, not just
    // the source.
    cached->pcm.resize(static_cast<std::size_t>(sourceBytes) *
                       static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(cached->pcm.data(), samples.data(), static_cast<std::size_t>(sourceBytes));
    int bytes = sourceBytes;
    if (built > 0) {
        cvt.buf = cached->pcm.data();
        cvt.len = sourceBytes;
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Sound '{}' cannot be converted for the device: {}", clip->name(),
                         SDL_GetError());
            return nullptr;
        }
        bytes = cvt.len_cvt;
    }
    // A partial frame at the end would break channel alignment, so it is cut: with 4-byte frames,
    // 1003 bytes become 1000.
    bytes -= bytes % bytesPerFrame_;
    cached->pcm.resize(static_cast<std::size_t>(bytes));
    cached->chunk.allocated = 0;
    cached->chunk.abuf = cached->pcm.data();
    cached->chunk.alen = static_cast<Uint32>(bytes);
    cached->chunk.volume = MIX_MAX_VOLUME;
    const CachedChunk* result = cached.get();
    chunks_.emplace(key, std::move(cached));
    return result;
}

int SdlMixerAudioBackend::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    const int have = Mix_AllocateChannels(-1);
    if (have >= kMaxChannels) return -1;
    // Doubles from at least 8 up to the cap, so a burst of sounds does not reallocate for each
    // one.
    const int want = std::min(std::max(have * 2, 8), kMaxChannels);
    Mix_AllocateChannels(want);
    // Start indexes this by channel, so it must grow with the channel count. The chunks sit behind
    // pointers and keep their addresses while channels play them.
    offsetChunks_.resize(static_cast<std::size_t>(want));
    return Mix_GroupAvailable(-1);
}

VoiceId SdlMixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip,
                                   const VoiceSettings& settings, float startTime) {
    if (!clip || clip->samplesCount() == 0) return 0;
    const CachedChunk* chunk = ChunkFor(clip, settings.pitch);
    if (!chunk || chunk->chunk.alen == 0) return 0;
    const int channel = FreeChannel();
    if (channel < 0) {
        if (!warnedFull_) {
            Log::Warning("All {} sound channels are busy; '{}' and later sounds are dropped",
                         kMaxChannels, clip->name());
            warnedFull_ = true;
        }
        return 0;
    }
    // A voice we still list on this channel has ended (its channel is free again).
    for (std::size_t i = voices_.size(); i-- > 0;) {
        // Left in the list, the old voice would share the channel, and stopping it would silence
        // the new one. Walking backwards is fine with Forget, which fills the gap with an entry
        // already visited.
        if (voices_[i].channel == channel) Forget(i);
    }
    Voice v;
    v.id = nextId_++;
    v.channel = channel;
    v.chunk = chunk;
    v.length = clip->length();
    v.settings = settings;
    const float time = std::clamp(startTime, 0.0f, v.length);
    Start(v, time);
    // If the mixer refused to start the chunk, the voice is never listed and the caller gets 0,
    // the id no voice has.
    if (!Mix_Playing(channel)) return 0;
    voices_.push_back(v);
    return v.id;
}

void SdlMixerAudioBackend::Start(Voice& v, float time) {
    Mix_HaltChannel(v.channel);  // the channel lets go of its offset chunk before it changes
    v.time = time;
    // No real volume is -1, so ApplyLevels is sure to send this voice's volume to the channel.
    v.volume = -1;
    ApplyLevels(v);
    Mix_Chunk* chunk = const_cast<Mix_Chunk*>(&v.chunk->chunk);
    const float playbackSeconds = time / v.chunk->rate;
    // Clip seconds become device seconds, then whole frames, then bytes: 1 s at rate 2 is 0.5 s,
    // or 22050 frames at 44100 Hz, or 88200 bytes at 4 per frame. Truncating before the
    // multiplication keeps the offset on a frame boundary.
    const auto skip = static_cast<Uint32>(static_cast<float>(deviceFrequency_) * playbackSeconds) *
                      static_cast<Uint32>(bytesPerFrame_);
    // The mixer can only loop a whole chunk, so a loop that starts part-way plays the rest
    // once and Advance restarts it from the top.
    if (skip > 0 && skip < chunk->alen) {
        auto& offset = offsetChunks_[static_cast<std::size_t>(v.channel)];
        if (!offset) offset = std::make_unique<Mix_Chunk>();
        offset->allocated = 0;
        offset->abuf = chunk->abuf + skip;
        offset->alen = chunk->alen - skip;
        offset->volume = MIX_MAX_VOLUME;
        Mix_PlayChannel(v.channel, offset.get(), 0);
    } else {
        Mix_PlayChannel(v.channel, chunk, v.settings.loop ? -1 : 0);
    }
    // Playing a chunk starts it sounding, so a voice restarted while paused must be paused again.
    if (v.paused) Mix_Pause(v.channel);
}

void SdlMixerAudioBackend::ApplyLevels(Voice& v) {
    const VoiceSettings& s = v.settings;
    float gain = std::isfinite(s.gain) ? std::max(s.gain, 0.0f) : 0.0f;
    int pan = 0;  // -255 full left .. 255 full right
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        const Vector3 offset = s.position - listenerPosition_;
        const float distance = offset.magnitude();
        const float nearest = std::max(s.minDistance, 1e-3f);
        // Full level up to the near distance, then inverse falloff that stops at the far one: near
        // 2 and distance 8 give 0.25, and a far limit of 5 holds it at 0.4.
        const float rolloff = distance <= nearest
                                  ? 1.0f
                                  : nearest / std::min(distance, std::max(s.maxDistance, nearest));
        gain *= Mathf::Lerp(1.0f, rolloff, blend);
        if (distance > 1e-3f) {
            const Vector3 right = listenerRotation_ * Vector3::right;
            const float side = Vector3::Dot(offset / distance, right);
            // The factor 200 keeps the far ear audible: a sound fully to the right gives pan 200,
            // so left 55 and right 255.
            pan = Mathf::RoundToInt(side * blend * 200.0f);
        }
    }
    // The mixer cannot amplify: gains above 1 play at full volume.
    const int volume = std::clamp(Mathf::RoundToInt(gain * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME);
    if (volume != v.volume) {
        Mix_Volume(v.channel, volume);
        v.volume = volume;
    }
    // Shifts of up to 2 are not sent, to spare mixer calls, except a return to exact centre, which
    // would otherwise leave a slight lean.
    if (std::abs(pan - v.pan) > 2 || (pan == 0 && v.pan != 0)) {
        const int left = std::clamp(255 - pan, 0, 255), right = std::clamp(255 + pan, 0, 255);
        Mix_SetPanning(v.channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
        v.pan = pan;
    }
}

void SdlMixerAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    Voice* v = Find(voice);
    if (!v) return;
    const bool wasLooping = v->settings.loop;
    // Compared in whole steps, so a pitch change too small to alter the converted samples does not
    // restart the voice.
    const bool newPitch =
        Mathf::RoundToInt(std::clamp(std::abs(settings.pitch), 0.1f, 3.0f) / kPitchStep) !=
        Mathf::RoundToInt(v->chunk->rate / kPitchStep);
    v->settings = settings;
    if (newPitch) {
        if (const CachedChunk* chunk = ChunkFor(v->chunk->clip, settings.pitch)) {
            v->chunk = chunk;
            Start(*v, v->time);
            return;
        }
    }
    if (wasLooping && !settings.loop) {
        // Let the pass that is playing finish, then stop.
        const float left = (v->length - v->time) / v->chunk->rate;
        // With 4 s of clip, the clock at 1 s and rate 2, 1500 ms are left. The minimum of 1
        // matters because 0 would mean no time limit.
        Mix_ExpireChannel(v->channel, std::max(1, Mathf::RoundToInt(left * 1000.0f)));
    } else if (!wasLooping && settings.loop) {
        // Cancels the timed stop that an earlier switch to non-looping may have set.
        Mix_ExpireChannel(v->channel, -1);
    }
    ApplyLevels(*v);
}

void SdlMixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused) {
        Mix_Pause(v->channel);
    } else {
        Mix_Resume(v->channel);
    }
}

void SdlMixerAudioBackend::Stop(VoiceId voice) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].id == voice) {
            Mix_HaltChannel(voices_[i].channel);
            Forget(i);
            return;
        }
    }
}

void SdlMixerAudioBackend::StopAll() {
    for (const Voice& v : voices_) Mix_HaltChannel(v.channel);
    while (!voices_.empty()) Forget(voices_.size() - 1);
}

bool SdlMixerAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    // The mixer counts a paused channel as playing, so the voice's own flag is checked too.
    return v != nullptr && !v->paused && Mix_Playing(v->channel) != 0;
}

float SdlMixerAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v == nullptr ? 0.0f : v->time;
}

void SdlMixerAudioBackend::SetListener(const Vector3& position, const Quaternion& rotation) {
    // Only stored here; a playing voice takes it up the next time ApplyLevels runs for it, through
    // Update or a restart.
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void SdlMixerAudioBackend::Advance(float unscaledDeltaTime) {
    const float dt = std::isfinite(unscaledDeltaTime) ? std::max(unscaledDeltaTime, 0.0f) : 0.0f;
    for (std::size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        if (v.paused) continue;
        // The clock counts clip seconds, not real ones: a 0.02 s frame at rate 1.5 adds 0.03.
        v.time += dt * v.chunk->rate;
        const bool channelDone = Mix_Playing(v.channel) == 0;
        if (v.settings.loop && v.length > 0.0f) {
            v.time = std::fmod(v.time, v.length);
            // A loop that began part-way (or was switched on late) runs out once: go round.
            if (channelDone) Start(v, 0.0f);
            continue;
        }
        // Either sign of the end is enough. If the clock gets there first, the channel may still
        // play its last moments, and FreeChannel passes it over until it falls silent.
        if (channelDone || v.time >= v.length) {
            v.time = std::min(v.time, v.length);
            Forget(i);
        }
    }
}

SdlMixerAudioBackend::Voice* SdlMixerAudioBackend::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const SdlMixerAudioBackend*>(this)->Find(voice));
}

const SdlMixerAudioBackend::Voice* SdlMixerAudioBackend::Find(VoiceId voice) const {
    if (voice == 0) return nullptr;
    for (const Voice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

void SdlMixerAudioBackend::Forget(std::size_t index) {
    Voice& v = voices_[index];
    // A new voice assumes pan 0 and sends panning only on a change, so the channel has to be
    // handed back centred.
    if (v.pan != 0) Mix_SetPanning(v.channel, 255, 255);
    // The last voice moves into the gap, so order is not kept, and indexes or pointers into the
    // list must not be reused after this.
    voices_[index] = voices_.back();
    voices_.pop_back();
}

}  // namespace engine
