// The desktop audio back end: plays voices on SDL2_mixer channels of an open device
// (SdlAudioDevice). Each clip is converted once to the device's format and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend final : public IAudioBackend {
public:
    /// Needs the mixer open (SdlAudioDevice::Open) for its whole life; destroy it before the
    /// device closes. Channels already allocated are used; more are added when all are busy.
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    /// 0 when the clip is empty or every channel (up to kMaxChannels) is busy. Pitch is
    /// applied by resampling, in steps of kPitchStep.
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                 float startTime) override;
    /// A new gain, position or loop flag applies at once; a new pitch restarts the voice at
    /// its current place.
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetListener(const Vector3& position, const Quaternion& rotation) override;
    /// Moves voice clocks on and forgets voices that have ended.
    void Advance(float unscaledDeltaTime) override;

    /// Voices not yet ended (tests).
    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    /// Converted clips held (tests: a clip played twice is converted once).
    int CachedChunkCount() const { return static_cast<int>(chunks_.size()); }

    static constexpr int kMaxChannels = 256;
    static constexpr float kPitchStep = 0.02f;

private:
    struct ChunkKey {
        const AudioClip* clip = nullptr;
        int pitchSteps = 0;
        bool operator==(const ChunkKey&) const = default;
    };
    struct ChunkKeyHash {
        std::size_t operator()(const ChunkKey& k) const;
    };
    struct CachedChunk;
    struct Voice {
        VoiceId id = 0;
        int channel = -1;
        const CachedChunk* chunk = nullptr;
        float length = 0.0f;
        float time = 0.0f;
        bool paused = false;
        VoiceSettings settings;
        int volume = -1;
        int pan = 0;
    };

    const CachedChunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    int FreeChannel();
    /// (Re)starts `v` on its channel at `time` seconds into the clip.
    void Start(Voice& v, float time);
    void ApplyLevels(Voice& v);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Forget(std::size_t index);

    std::unordered_map<ChunkKey, std::unique_ptr<CachedChunk>, ChunkKeyHash> chunks_;
    std::vector<Voice> voices_;
    // Chunks that start part-way into a clip, one per channel (allocated on first use).
    std::vector<std::unique_ptr<Mix_Chunk>> offsetChunks_;
    int deviceFrequency_ = 44100;
    int bytesPerFrame_ = 4;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_ = Quaternion::identity;
    VoiceId nextId_ = 1;
    bool warnedFull_ = false;
};

}  // namespace engine
