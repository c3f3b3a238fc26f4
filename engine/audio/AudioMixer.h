// A mixer of groups (buses) whose levels are exposed parameters in decibels: -80 dB is silence,
// 0 dB full level. The default mixer has Master (parameter "volume") with Music ("music"),
// UI ("ui") and SFX ("sfx") under it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kSilenceDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    explicit AudioMixer(std::string name);

    /// Master, Music, UI and SFX with the parameters "volume", "music", "ui", "sfx".
    static std::shared_ptr<AudioMixer> CreateDefault(std::string name = "MainMixer");
    /// The game's mixer (a default one), reset to 0 dB everywhere on EngineLoop::Shutdown.
    static const std::shared_ptr<AudioMixer>& Main();

    const std::string& name() const { return name_; }

    /// Adds a group under `parent` (nullptr: a root group). Kept alive by the mixer; the
    /// returned pointer also keeps the mixer alive.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, const AudioMixerGroup* parent,
                                              std::string exposedParameter);
    /// Groups whose path contains `subPath` ("Music" finds "Master/Music"), in creation order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    /// The group named exactly `name`, or nullptr.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);

    /// Sets an exposed parameter (decibels, clamped to -80..20). False for an unknown name or
    /// a non-finite value.
    bool SetFloat(std::string_view parameter, float decibels);
    /// Reads an exposed parameter; false for an unknown name.
    bool GetFloat(std::string_view parameter, float& decibels) const;
    /// Every parameter back to 0 dB.
    void ResetParameters();

    /// Linear gain of `group` including every parent.
    static float GroupGain(const AudioMixerGroup* group);

    /// 10^(dB/20); -80 dB and below is exactly 0.
    static float DecibelsToGain(float decibels);
    /// The game's slider mapping: value × 80 − 80 (1 → 0 dB, 0.5 → −40 dB, 0 → −80 dB).
    static float SliderToDecibels(float slider);

private:
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine
