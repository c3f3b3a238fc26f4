// The headless back end: plays nothing, but moves every voice's position on the frame clock,
// so sources report isPlaying and time exactly as a real device would.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class SilentAudioBackend final : public IAudioBackend {
public:
    SilentAudioBackend();

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                 float startTime) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void Advance(float unscaledDeltaTime) override;
    void ReserveVoices(std::size_t voices) override;

    /// Voices still playing (tests look at their settings).
    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    const VoiceSettings* Settings(VoiceId voice) const;
    /// Names of the clips it was last asked to play, oldest first (at most kHistory), so a run
    /// can show which sounds reached the mixer. Voices that could not start are left out.
    std::vector<std::string> RecentClipNames() const;
    /// Every voice started since creation.
    std::size_t PlayCount() const { return playCount_; }
    static constexpr std::size_t kHistory = 32;

private:
    struct Voice {
        VoiceId id = 0;
        float length = 0.0f;
        float time = 0.0f;
        bool paused = false;
        VoiceSettings settings;
    };
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);

    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    // A ring of shared clips: recording a play copies a pointer and allocates nothing.
    std::array<std::shared_ptr<const AudioClip>, kHistory> history_{};
    std::size_t playCount_ = 0;
};

}  // namespace engine
